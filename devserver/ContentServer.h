#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "devserver/HttpServer.h"

namespace devserver {

// Serves the files of one folder by GET. A request whose If-None-Match holds the file's MD5 (lower
// case hex, quoted or not) is answered 304. Targets with ".." segments, absolute paths past the
// first "/", backslashes or NUL are refused (400); a missing file or a folder gives 404.
class ContentServer : public HttpServer {
public:
    explicit ContentServer(std::filesystem::path root, unsigned short port = 0);
    ~ContentServer() override;

    const std::filesystem::path& root() const { return root_; }
    // Serves the bytes under the name ("serverlist.plist") in place of a file of the folder: content
    // made when the servers start (their ports) without writing into the shared folder.
    void setGeneratedFile(const std::string& name, std::string bytes);

private:
    Reply serve(const Request& request) const;
    bool generatedFile(const std::string& name, std::string& bytes) const;
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> generated_;
};

}  // namespace devserver
