#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// One request as a loopback server received it.
struct Request {
    std::string method;
    std::string target;  // as sent, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (names compare without case); empty when absent.
    std::string header(const std::string& name) const;
    std::string path() const;  // the target without its query
};

// What a handler answers. The server always adds Content-Length and "Connection: close".
struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    static Reply text(int status, std::string body, std::string contentType = "text/plain");
    // The status line and the headers as the server sends them, Content-Length and
    // "Connection: close" last (after the extra header lines, each ending in CRLF).
    std::string head(const std::string& extraHeaders = {}) const;
};

// A fault a test asks a server to inject into its replies.
struct Fault {
    enum class Kind {
        NotFound,        // 404 instead of the reply
        Truncate,        // the full Content-Length but only half the body, then close
        EmptyBody,       // status 200 with Content-Length 0 and no body
        Stall,           // the body dribbled in pieces with pauses
        OverlongHeader,  // a reply header of more than 16 KiB
        Refuse,          // the connection closed without a reply
    };
    Kind kind = Kind::NotFound;
    std::chrono::milliseconds pause{50};  // Stall: between pieces
    std::size_t pieceSize = 1;            // Stall: bytes per piece

    static Fault of(Kind kind) { return Fault{kind}; }
    static Fault stall(std::chrono::milliseconds pause, std::size_t pieceSize = 1) {
        return Fault{Kind::Stall, pause, pieceSize};
    }
};

// Undoes URL encoding: "%XX" becomes its byte and "+" a space; a malformed escape stays as it is.
std::string urlDecode(const std::string& text);

}  // namespace devserver
