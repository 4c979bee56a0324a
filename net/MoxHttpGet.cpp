/*
 * Fetches one resource with a plain HTTP/1.0 GET over a socket of its own. recvHttpData checks its
 * input, looks up the host, connects, sends the request and feeds each chunk to an
 * HttpGetReceiver, which splits the head from the body and appends the body to the caller's
 * buffer. The peer closing the connection marks the end of the reply, and it counts as success
 * only once the body has begun. The head is dropped unparsed, so the result says nothing about the
 * status code. After a failure the buffer may already hold part of a body.
 */
#include "net/MoxHttpGet.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "net/MoxHttpClient.h"
#include "net/codec/MoxBuffer.h"

namespace mox {

namespace {

constexpr std::size_t kChunkSize = 1024;
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// Closes the socket whatever way the transfer ends.
struct Socket {
    // Stays -1 when no socket could be made, and the destructor then closes nothing.
    int fd = -1;
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool sendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool HttpGetReceiver::add(const char* bytes, std::size_t length) {
    if (inBody_) {
        if (body_->getAvailable() + length > MoxHttpClient::kMaxResponseBytes)
            return false;
        body_->writeBytes(bytes, length);
        return true;
    }
    // The blank line may be split between chunks, one ending in "\r\n" and the next beginning with
    // it, so the search runs over all head bytes gathered so far.
    head_.append(bytes, length);
    const std::size_t end = head_.find(kHeadEnd);
    // Without the blank line more bytes are awaited, as long as the head is no longer than 65536
    // bytes.
    if (end == std::string::npos)
        return head_.size() <= kMaxHeadBytes;
    inBody_ = true;
    const std::size_t bodyStart = end + kHeadEnd.size();
    const std::size_t rest = head_.size() - bodyStart;
    if (rest > MoxHttpClient::kMaxResponseBytes)
        return false;
    // The chunk that ends the head may already carry body bytes: with 1024 bytes held and the
    // blank line found at 200, the body starts at 204 and 820 bytes are passed on.
    body_->writeBytes(head_.data() + bodyStart, rest);
    head_.clear();
    return true;
}

MoxBuffer* recvHttpData(const std::string& host, const std::string& path, MoxBuffer* buffer,
                        const std::string& service, int timeoutSeconds) {
    if (!buffer)
        return nullptr;
    // A line break in either would end its line of the request early and add lines to it.
    if (host.find_first_of("\r\n") != std::string::npos || path.find_first_of("\r\n") != std::string::npos) {
        engine::log("Can't send query");
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses); error != 0) {
        engine::log("error %d\n", error);
        return nullptr;
    }
    Socket socket;
    // Only the first address of the lookup is tried.
    socket.fd = ::socket(addresses->ai_family, addresses->ai_socktype | SOCK_CLOEXEC, addresses->ai_protocol);
    if (socket.fd < 0) {
        freeaddrinfo(addresses);
        engine::log("Can't create TCP socket");
        return nullptr;
    }
    if (timeoutSeconds > 0) {
        // Counted in microseconds to keep the fraction: 7 seconds give 1400000, which is 1 second
        // and 400000 microseconds.
        const long fifth = timeoutSeconds * 1000000L / 5;
        timeval timeout{fifth / 1000000, static_cast<suseconds_t>(fifth % 1000000)};
        if (setsockopt(socket.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0 ||
            setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) {
            freeaddrinfo(addresses);
            engine::log("setsockopt failed");
            return nullptr;
        }
    }
    const int connected = ::connect(socket.fd, addresses->ai_addr, addresses->ai_addrlen);
    // Released before the result is tested, so both outcomes free the list.
    freeaddrinfo(addresses);
    if (connected != 0) {
        engine::log("Connect error");
        return nullptr;
    }
    // The request adds a slash itself, so "/a/b" and "a/b" both ask for "/a/b".
    const std::string file = !path.empty() && path[0] == '/' ? path.substr(1) : path;
    if (!sendAll(socket.fd,
                 "GET /" + file + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: HTMLGET 1.0\r\n\r\n")) {
        engine::log("Can't send query");
        return nullptr;
    }

    // Counts from the moment the request has been sent, on a clock that changes of the system time
    // do not move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    HttpGetReceiver reply(buffer);
    char chunk[kChunkSize];
    for (;;) {
        // With a time-out of 10 seconds a silent peer makes this return after 2, and the deadline
        // is then looked at.
        const ssize_t n = ::recv(socket.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            if (!reply.add(chunk, static_cast<std::size_t>(n)))
                break;
            continue;
        }
        if (n == 0) {
            if (reply.inBody())
                return buffer;
            break;
        }
        if (errno == EINTR)
            continue;
        // "Try again" is a wait that ran out; it is retried until the whole time-out has passed.
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && timeoutSeconds > 0 &&
            std::chrono::steady_clock::now() < deadline) {
            continue;
        }
        break;
    }
    engine::log("Error (%ld) (%d) : %s/%s\n", static_cast<long>(buffer->getAvailable()), errno, host.c_str(),
                file.c_str());
    engine::log("Error receiving data");
    return nullptr;
}

}  // namespace mox
