#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small loopback content server for the download-center tests: serves the files of a folder by GET,
// answers 304 when If-None-Match holds the file's MD5, always sends Content-Length, and injects the
// faults a test names per path. Each connection is served on a thread of its own.
class ResourceTestServer {
public:
    enum class Fault { None, NotFound, EmptyBody, Truncate, Stall };

    explicit ResourceTestServer(std::filesystem::path root);
    ~ResourceTestServer();

    int port() const { return port_; }
    void setFault(const std::string& path, Fault fault);
    // Stall: the pause before the body.
    void setStall(std::chrono::milliseconds pause) { stall_ = pause; }
    // The request texts received for a path ("/name"), in order.
    std::vector<std::string> requestsFor(const std::string& path) const;
    // Stops listening: later connections are refused.
    void stop();

private:
    void serve(int client);

    std::filesystem::path root_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> running_{true};
    std::atomic<std::chrono::milliseconds> stall_{std::chrono::milliseconds(0)};
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::vector<std::string>> requests_;
    std::thread thread_;
    std::vector<std::thread> connections_;  // accepting thread only
};
