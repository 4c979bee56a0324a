/*
 * Sends page requests over a connection that is kept open, without waiting for their answers.
 * sendPage first reads off what has arrived, which also shows whether the peer has closed, then
 * sends, and reconnects for a second try if that fails.
 */
#include "net/MoxNoblockHttpClient.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>

namespace mox {

MoxNoblockHttpClient::MoxNoblockHttpClient(std::string host, std::string service)
    : MoxHttpClient(std::move(host), std::move(service)) {
    setConnectType("keep-alive");
}

int MoxNoblockHttpClient::init() {
    const int flags = fcntl(socket_, F_GETFL, 0);
    return flags < 0 || fcntl(socket_, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

int MoxNoblockHttpClient::process() {
    return 0;
}

int MoxNoblockHttpClient::reconnect() {
    close();
    // The non-blocking flag belongs to the descriptor, so init must follow each connect.
    return connect() < 0 || init() < 0 ? -1 : 0;
}

int MoxNoblockHttpClient::sendPage(const std::string& path) {
    if (socket_ < 0 && reconnect() < 0)
        return -1;
    bool failed = false;
    char chunk[kChunkSize];
    for (;;) {
        const ssize_t received = ::recv(socket_, chunk, sizeof chunk, 0);
        if (received > 0) {
            recv(chunk, static_cast<int>(received));
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        // EAGAIN just means that nothing more is waiting; 0 means that the peer closed.
        failed = received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (failed && reconnect() < 0)
        return -1;
    setPath(path);
    if (send() == 0)
        return 0;
    if (reconnect() < 0)
        return -1;
    return send();
}

}  // namespace mox
