/*
 * Tests the base socket's process() from connect to close through a subclass that stands in for a
 * protocol: it sends a minimal request and notes what it is told at the end. A run ends in one of
 * three ways here: the peer closes after its data, the receive times out and opens the dialog, or
 * the connection is refused and logged. The time-out case goes through the HTTP client, which
 * shares that path.
 */
#include "net/MoxClientSocket.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "net/MoxHttpClient.h"
#include "net/codec/MoxBuffer.h"
#include "tests/net/LoopbackHttpServer.h"

using mox::MoxClientSocket;

namespace {

// Sends an empty request and keeps every byte received, as the base socket does.
class RecordingSocket : public MoxClientSocket {
public:
    using MoxClientSocket::MoxClientSocket;
    // A bare blank line is the shortest text the loopback server takes as a complete head; without
    // it the server would wait for more before answering.
    int send() override { return sendAll("\r\n\r\n", 4) ? 0 : -1; }
    int finish(int total) override {
        finished = total;
        return 0;
    }
    void ioExceptionHandler(int error) override { ioError = error; }
    // Starts at -1 so that a finish() that never ran differs from one called with a total of 0.
    int finished = -1;
    int ioError = 0;
};

class MoxClientSocketTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The dialog hook is static and the test's lambda refers to a local counter, so it must
        // not stay set after the test.
        MoxClientSocket::setTimeoutDialog(nullptr);
        engine::AutoreleasePool::current().drain();
    }
};

TEST_F(MoxClientSocketTest, ReceivesUntilThePeerCloses) {
    const std::string reply(3000, 'r');  // several chunks
    LoopbackHttpServer server([&reply](const std::string&) { return reply; });
    RecordingSocket socket("127.0.0.1", server.service());
    socket.setTimeout(5, 0);
    EXPECT_EQ(socket.process(), 3000);
    EXPECT_EQ(socket.finished, 3000);
    EXPECT_EQ(socket.getReceiveBuffer()->getLength(), 3000u);
    EXPECT_EQ(socket.getSocket(), -1);
}

TEST_F(MoxClientSocketTest, ATimedOutReceiveOpensTheConnectionDialog) {
    // The server stays silent until the client hangs up, so only the client's own time-out can end
    // the receive.
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::kHold; });
    int dialogs = 0;
    MoxClientSocket::setTimeoutDialog([&dialogs] { ++dialogs; });
    mox::MoxHttpClient client("127.0.0.1", server.service());
    client.setTimeout(0, 200000);
    EXPECT_EQ(client.process(), -1);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(MoxClientSocketTest, RefusedConnectionIsLogged) {
    int port;
    {
        // Zero connections and an immediate destructor leave a port number with no listener behind
        // it, so the connect is refused at once.
        LoopbackHttpServer closed([](const std::string&) { return std::string(); }, 0);
        port = closed.port();
    }
    // The capture has to exist before process() runs to catch the line.
    engine::LogCapture log;
    RecordingSocket socket("127.0.0.1", std::to_string(port));
    EXPECT_EQ(socket.process(), -1);
    EXPECT_TRUE(log.contains("Connect error"));
}

}  // namespace
