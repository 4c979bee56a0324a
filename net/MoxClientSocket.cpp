/*
 * Runs one blocking exchange over TCP: process calls connect, init and send, then hands each chunk
 * to recv until that ends the exchange, or calls finish when the peer closes. Subclasses fill in
 * the steps by overriding them; the base versions send nothing and just store what arrives. The
 * steps share the socket, which is -1 while closed, and the receive buffer. A time-out must be set
 * before connect, which applies it to the new socket.
 */
#include "net/MoxClientSocket.h"

#include <cerrno>
#include <utility>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "net/codec/MoxBuffer.h"

namespace mox {

namespace {

// A static inside a function is built on first use, so the handler can be installed before other
// statics of this file would be ready.
std::function<void()>& timeoutDialog() {
    static std::function<void()> dialog;
    return dialog;
}

}  // namespace

MoxClientSocket::MoxClientSocket(std::string host, std::string service)
    : host_(std::move(host)), service_(std::move(service)) {}

MoxClientSocket::~MoxClientSocket() {
    close();
    engine::releaseAndClear(received_);
}

void MoxClientSocket::setTimeoutDialog(std::function<void()> dialog) {
    timeoutDialog() = std::move(dialog);
}

void MoxClientSocket::setTimeout(int seconds, int microseconds) {
    timeoutSeconds_ = seconds;
    timeoutMicroseconds_ = microseconds;
}

// Can be called repeatedly: the -1 left behind keeps a second call from closing a descriptor
// number that the system has since given out again.
void MoxClientSocket::close() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

int MoxClientSocket::connect() {
    close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    // A failed name lookup also calls timeoutHandler, while a failure to reach the addresses found
    // is just logged.
    if (getaddrinfo(host_.c_str(), service_.c_str(), &hints, &addresses) != 0 || !addresses) {
        engine::log("Connect error");
        timeoutHandler();
        return -1;
    }
    for (addrinfo* address = addresses; address; address = address->ai_next) {
        socket_ = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (socket_ < 0)
            continue;
        if (timeoutSeconds_ > 0 || timeoutMicroseconds_ > 0) {
            // Set before the connect call because on Linux the send time-out bounds connecting as
            // well.
            timeval timeout{timeoutSeconds_, timeoutMicroseconds_};
            setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        }
        if (::connect(socket_, address->ai_addr, address->ai_addrlen) == 0)
            break;
        // This puts socket_ back to -1, so the test after the loop can tell whether one of the
        // addresses took the connection.
        close();
    }
    freeaddrinfo(addresses);
    if (socket_ < 0) {
        engine::log("Connect error");
        return -1;
    }
    return 0;
}

int MoxClientSocket::init() {
    return 0;
}

int MoxClientSocket::send() {
    return 0;
}

int MoxClientSocket::recv(const char* bytes, int length) {
    receiveBuffer()->writeBytes(bytes, static_cast<std::size_t>(length));
    return length;
}

int MoxClientSocket::finish(int) {
    return 0;
}

void MoxClientSocket::timeoutHandler() {
    if (timeoutDialog())
        timeoutDialog()();
}

void MoxClientSocket::ioExceptionHandler(int) {}

MoxBuffer* MoxClientSocket::receiveBuffer() {
    if (!received_)
        received_ = engine::retained(MoxBuffer::create());
    return received_;
}

bool MoxClientSocket::sendAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        // No SIGPIPE: a peer that closed early is a send error, not the end of the process.
        const ssize_t sent = ::send(socket_, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            // errno is passed on before close, which could change it.
            ioExceptionHandler(errno);
            close();
            return false;
        }
        // send may take only a part: if 2000 of 3000 bytes went out, the next round sends the last
        // 1000.
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

int MoxClientSocket::process() {
    if (connect() < 0)
        return -1;
    if (init() < 0 || send() < 0) {
        close();
        return -1;
    }
    int total = 0;
    char chunk[kChunkSize];
    for (;;) {
        const ssize_t received = ::recv(socket_, chunk, sizeof chunk, 0);
        if (received > 0) {
            total += static_cast<int>(received);
            const int result = recv(chunk, static_cast<int>(received));
            if (result == -1) {
                close();
                return -1;
            }
            // The subclass has its whole answer, so the loop ends without waiting for the peer to
            // close.
            if (result == 0)
                break;
            continue;
        }
        if (received == 0) {
            const int result = finish(total);
            close();
            return result == -1 ? -1 : total;
        }
        if (errno == EINTR)
            continue;
        // Saved at once, since the handlers below may make calls that change errno. On a blocking
        // socket, EAGAIN or EWOULDBLOCK means that the receive time-out ran out.
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            timeoutHandler();
        } else {
            ioExceptionHandler(error);
        }
        close();
        return -1;
    }
    close();
    return total;
}

}  // namespace mox
