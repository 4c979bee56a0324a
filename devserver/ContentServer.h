#pragma once

#include <filesystem>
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

private:
    Reply serve(const Request& request) const;
    std::filesystem::path root_;
};

}  // namespace devserver
