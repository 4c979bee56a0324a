/*
 * Holds the request and reply helpers of the loopback server: header and path lookup, the text of
 * a reply's head, and URL decoding, none of which touches a socket or shared state.
 */
#include "devserver/HttpTypes.h"

#include <strings.h>

namespace devserver {

std::string Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

std::string Request::path() const {
    // Without a "?" find() gives npos and substr() returns the whole target, so "/a?x=1" and "/a"
    // both give "/a".
    return target.substr(0, target.find('?'));
}

Reply Reply::text(int status, std::string body, std::string contentType) {
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Content-Type", std::move(contentType));
    reply.body = std::move(body);
    return reply;
}

namespace {

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

std::string Reply::head(const std::string& extraHeaders) const {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers)
        text += name + ": " + value + "\r\n";
    // The length is that of the body at this moment, so a caller who changes the body afterwards
    // sends a head that no longer matches it.
    return text + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n";
}

std::string urlDecode(const std::string& text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a "+", which is not read again and so does not become
            // a space. In "%4" or "%zz" the percent sign is copied alone and the next characters
            // take their own turns.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace devserver
