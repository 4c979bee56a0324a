#include "devserver/WsSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "devserver/GameServer.h"
#include "tests/devserver/ClientHelpers.h"

namespace devserver {
namespace {

// A WebSocket peer spoken by hand over a plain socket, so a test can stop reading or half-close.
class RawPeer {
public:
    // A small window, so that a large message stays in flight on the server.
    explicit RawPeer(unsigned short port) : fd_(testing::connectLoopback(port, kWindow)) {}
    ~RawPeer() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool upgrade() {
        const std::string request =
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        if (fd_ < 0 || !sendAll(request))
            return false;
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd_, &c, 1, 0) == 1)
            head += c;
        return head.starts_with("HTTP/1.1 101");
    }
    // One masked binary frame of a short payload.
    bool sendFrame(const std::string& payload) {
        std::string frame{char(0x82), char(0x80 | payload.size())};
        const char mask[4] = {1, 2, 3, 4};
        frame.append(mask, 4);
        for (std::size_t i = 0; i < payload.size(); ++i)
            frame += static_cast<char>(payload[i] ^ mask[i % 4]);
        return sendAll(frame);
    }
    void stopSending() { ::shutdown(fd_, SHUT_WR); }
    // Reads until the server ends the connection: true on an end (orderly or reset), false when the
    // read times out with the connection still open.
    bool readsToTheEnd() {
        char block[65536];
        for (;;) {
            const ssize_t got = ::recv(fd_, block, sizeof block, 0);
            if (got == 0)
                return true;
            if (got < 0)
                return errno == ECONNRESET;
        }
    }

private:
    bool sendAll(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    static constexpr int kWindow = 4096;
    int fd_ = -1;
};

bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The peer stops sending (a read error on the server) while a large reply is still being written:
// the message being written stays alive until its write finishes, and the session closes its socket
// so the peer sees the end.
TEST(WsSessionTest, ReadErrorDuringAWriteKeepsTheMessageAndClosesTheSocket) {
    GameServer server;
    std::atomic<bool> answered{false};
    server.setFrameHandler([&](WsConnection& connection, const std::string&, bool) {
        connection.send(std::string(32u * 1024u * 1024u, 'x'));
        answered = true;
    });
    RawPeer peer(server.port());
    ASSERT_TRUE(peer.upgrade());
    ASSERT_TRUE(peer.sendFrame("go"));
    ASSERT_TRUE(waitFor([&] { return answered.load() && !server.connections().empty(); }));
    auto connection = server.connections().front();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the write is under way
    peer.stopSending();
    ASSERT_TRUE(waitFor([&] { return !connection->isOpen(); }));
    EXPECT_TRUE(peer.readsToTheEnd());
}

}  // namespace
}  // namespace devserver
