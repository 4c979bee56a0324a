/*
 * Tests the one-call GET helper, which fetches a path and appends the body to a buffer supplied by
 * the caller. Success returns that same buffer; failure returns null and leaves a log line that
 * tells a bad answer from a refused connection.
 */
#include "net/MoxHttpGet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "net/codec/MoxBuffer.h"
#include "tests/net/LoopbackHttpServer.h"

using mox::MoxBuffer;

namespace {

class MoxHttpGetTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(MoxHttpGetTest, AppendsTheBodyAfterTheHead) {
    const std::string body(2500, 'b');  // spans several chunks
    LoopbackHttpServer server(
        [&body](const std::string&) { return "HTTP/1.0 200 OK\r\nX: y\r\n\r\n" + body; });
    MoxBuffer* buffer = MoxBuffer::create();
    // Bytes already in the buffer must survive, and the body must follow them without the head in
    // between.
    buffer->writeBytes("kept", 4);
    EXPECT_EQ(mox::recvHttpData("127.0.0.1", "/list.txt", buffer, server.service(), 5), buffer);
    server.join();
    // The Host field here carries no port although the server is not on 80, unlike the requests of
    // MoxHttpClient.
    EXPECT_EQ(server.requests().at(0),
              "GET /list.txt HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: HTMLGET 1.0\r\n\r\n");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->getData()), buffer->getLength()),
              "kept" + body);
}

TEST_F(MoxHttpGetTest, FailuresGiveNullAndALogLine) {
    engine::LogCapture log;
    {
        // The server closes after text without a blank line, so the head never ends and there is
        // no body to append.
        LoopbackHttpServer server([](const std::string&) { return std::string("no blank line"); });
        EXPECT_EQ(mox::recvHttpData("127.0.0.1", "a", MoxBuffer::create(), server.service(), 5), nullptr);
        EXPECT_TRUE(log.contains("Error receiving data"));
    }
    int port;
    {
        // Destroyed at the end of the block without taking a connection, so the port it had now
        // refuses them.
        LoopbackHttpServer closed([](const std::string&) { return std::string(); }, 0);
        port = closed.port();
    }
    EXPECT_EQ(mox::recvHttpData("127.0.0.1", "a", MoxBuffer::create(), std::to_string(port), 5), nullptr);
    // The capture still holds the line of the first failure, so this looks for a different text.
    EXPECT_TRUE(log.contains("Connect error"));
}

}  // namespace
