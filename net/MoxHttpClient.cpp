/*
 * Speaks HTTP through the socket base class: send writes the head and a POST body, and recv parses
 * the answer chunk by chunk as process delivers it. stage_ remembers how far parsing has come, so
 * a line may be split over several chunks. Lines are taken out of the receive buffer as they are
 * read, which leaves the body there for the caller. send resets this state, so that one client can
 * make several requests. Without a Content-Length, recv does not report an end and the exchange
 * runs until the peer closes.
 */
#include "net/MoxHttpClient.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/base/Ref.h"
#include "net/codec/MoxBuffer.h"

namespace mox {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kContentLength = "CONTENT-LENGTH";

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

MoxHttpClient* MoxHttpClient::httpClientWithUrl(const std::string& url) {
    std::string_view rest(url);
    if (rest.substr(0, kScheme.size()) == kScheme)
        rest.remove_prefix(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of(":/");
    const std::string host(rest.substr(0, hostEnd));
    std::string service = "80";
    std::string path;
    if (hostEnd != std::string_view::npos) {
        std::string_view tail = rest.substr(hostEnd);
        if (tail[0] == ':') {
            const std::size_t slash = tail.find('/');
            // slash counts from the colon, so the port has slash - 1 characters: in ":8080/x" the
            // slash is at 5 and 4 characters are taken.
            service = std::string(tail.substr(1, slash == std::string_view::npos ? tail.npos : slash - 1));
            tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash);
        }
        if (!tail.empty())
            path = std::string(tail.substr(1));
    }
    auto* client = new MoxHttpClient(host, service);
    client->setPath(path);
    return client;
}

MoxHttpClient::MoxHttpClient(std::string host, std::string service)
    : MoxClientSocket(std::move(host), std::move(service)) {}

MoxHttpClient::~MoxHttpClient() {
    engine::releaseAndClear(body_);
}

void MoxHttpClient::setBody(MoxBuffer* body) {
    engine::assignRetained(body_, body);
}

void MoxHttpClient::setProxy(const std::string& host, const std::string& service) {
    proxyHost_ = host;
    proxyService_ = service;
}

std::string MoxHttpClient::head() const {
    for (const std::string* field : {&method_, &path_, &host_, &service_, &userAgent_, &contentType_,
                                     &connectType_, &proxyHost_, &proxyService_}) {
        if (hasLineBreak(*field))
            return {};
    }
    // send makes the same test, so a Content-Length is announced exactly when a body follows. The
    // two must stay alike.
    const bool post = method_ == "POST" && body_ && body_->getAvailable() > 0;
    std::string target = "/" + path_;
    if (!proxyHost_.empty())
        target = "http://" + host_ + ":" + service_ + "/" + path_;
    const char* version = post || !proxyHost_.empty() ? "HTTP/1.1" : "HTTP/1.0";
    std::string text = method_ + " " + target + " " + version + "\r\nHost: " + host_ + ":" + service_ +
                       "\r\nUser-Agent: " + userAgent_ + "\r\nContent-Type: " + contentType_ + "\r\n";
    if (post)
        text += "Content-Length: " + std::to_string(body_->getAvailable()) + "\r\n";
    text += "Connection: " + connectType_ + "\r\nAccept: */*\r\n\r\n";
    return text;
}

void MoxHttpClient::resetResponse() {
    stage_ = kStatusLine;
    contentLength_ = -1;
    statusCode_ = -1;
    // Bytes left from an earlier answer would otherwise be read as the new status line. The buffer
    // is null until the first data arrives.
    if (received_)
        received_->clear();
}

int MoxHttpClient::send() {
    resetResponse();
    const std::string text = head();
    if (text.empty())
        return -1;
    if (!sendAll(text.data(), text.size()))
        return -1;
    const bool post = method_ == "POST" && body_ && body_->getAvailable() > 0;
    if (post && !sendAll(reinterpret_cast<const char*>(body_->getReadPointer()), body_->getAvailable()))
        return -1;
    return 0;
}

int MoxHttpClient::recv(const char* bytes, int length) {
    MoxBuffer* buffer = receiveBuffer();
    // Tested before the write, so the unread bytes never grow beyond the limit of 67108864.
    if (buffer->getAvailable() + static_cast<std::size_t>(length) > kMaxResponseBytes)
        return -1;
    buffer->writeBytes(bytes, static_cast<std::size_t>(length));
    std::string line;
    if (stage_ == kStatusLine) {
        if (!buffer->getLine(line))
            return length;
        // Blanks, the protocol word, blanks, the number.
        std::size_t i = line.find_first_not_of(" \t");
        // In "HTTP/1.1 200 OK" i goes from 0 to the blank at 8 and then to 9, where atoi reads
        // 200. A search that finds nothing makes the next one start at the end and fail too, so a
        // line without a number gives -1.
        i = line.find_first_of(" \t", i == std::string::npos ? line.size() : i);
        i = line.find_first_not_of(" \t", i == std::string::npos ? line.size() : i);
        statusCode_ = i == std::string::npos ? -1 : std::atoi(line.c_str() + i);
        // Any other status fails the exchange at once, redirects and 204 included; statusCode_
        // still holds the number afterwards.
        if (statusCode_ != 200)
            return -1;
        stage_ = kHeaders;
    }
    // Takes the header lines that are complete so far; when none is left the stage stays, and the
    // next chunk goes on from here.
    while (stage_ == kHeaders && buffer->getLine(line)) {
        if (line.empty()) {
            stage_ = kBody;
            break;
        }
        if (line.size() < kContentLength.size() + 1)
            continue;
        bool match = true;
        for (std::size_t i = 0; i < kContentLength.size(); ++i) {
            match = match && std::toupper(static_cast<unsigned char>(line[i])) == kContentLength[i];
        }
        if (!match)
            continue;
        char* end = nullptr;
        // The name has 14 characters and the colon one, so the number is read from position 15;
        // strtol skips the blank in front of it. A number too large for long comes back as
        // LONG_MAX and is refused by the next test.
        const long value = std::strtol(line.c_str() + kContentLength.size() + 1, &end, 10);
        if (value < 0 || static_cast<unsigned long>(value) > kMaxResponseBytes)
            return -1;
        contentLength_ = static_cast<int>(value);
    }
    // The chunk that ends the headers may bring the whole body too, so this is tested in the same
    // call. A length of 0 is complete right after the blank line.
    if (stage_ == kBody && contentLength_ >= 0 &&
        buffer->getAvailable() >= static_cast<std::size_t>(contentLength_)) {
        return 0;
    }
    return length;
}

}  // namespace mox
