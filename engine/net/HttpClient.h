#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/RefPtr.h"

namespace engine {

class HttpRequest;

// Asynchronous HTTP/1.1 client (http and https). Requests run on the network thread and may
// overlap; each response is handed to its request's callback on the main thread, from the frame's
// MainThreadQueue drain (held, in order, while the director is paused). Call from the main thread
// only.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Cancels what is in flight; callbacks of unfinished requests are never called.
    static void destroyInstance();

    // Retains the request until its callback has run.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }  // resolve, connect, TLS
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }  // sending and the whole reply
    int getTimeoutForRead() const { return readTimeout_; }
    // https only: off accepts any certificate; meant for self-signed loopback servers.
    void setSslVerifyPeer(bool verify) { verifyPeer_ = verify; }
    bool getSslVerifyPeer() const { return verifyPeer_; }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Shared;  // shared with the network thread (HttpClient.cpp)
    struct Result;

private:
    HttpClient();
    ~HttpClient();

    void finish(std::uint64_t id, Result& result);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    bool verifyPeer_ = true;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, RefPtr<HttpRequest>> pending_;  // main thread only
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
