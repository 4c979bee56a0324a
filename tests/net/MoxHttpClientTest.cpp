/*
 * Checks the HTTP client from address to answer: how a URL is split, the exact bytes of the
 * request, and which answers are refused. Path, method, type and body are set first; process()
 * then connects, sends and receives, and returns a positive count or -1. Status, length and
 * receive buffer are read from the client afterwards. The loopback server records the raw request,
 * so the tests compare it byte for byte, field order included.
 */
#include "net/MoxHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxBuffer.h"
#include "tests/net/LoopbackHttpServer.h"

using mox::MoxBuffer;
using mox::MoxHttpClient;

namespace {

class MoxHttpClientTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(MoxHttpClientTest, AddressGivesHostPortAndPath) {
    struct Case {
        const char* url;
        const char* host;
        const char* service;
        const char* path;
    };
    // The scheme may be missing, the port falls back to 80, and the path is kept without its
    // leading slash, which is put back when the request line is written.
    const Case cases[] = {
        {"http://game.example:8080/gateway/amf", "game.example", "8080", "gateway/amf"},
        {"http://game.example/gateway", "game.example", "80", "gateway"},
        {"http://game.example:81", "game.example", "81", ""},
        {"http://game.example", "game.example", "80", ""},
        {"game.example/x", "game.example", "80", "x"},
    };
    for (const Case& c : cases) {
        // The caller owns this client and has to delete it, unlike the buffers from create(),
        // which the test leaves to the pool.
        std::unique_ptr<MoxHttpClient> client(MoxHttpClient::httpClientWithUrl(c.url));
        EXPECT_EQ(client->getHost(), c.host) << c.url;
        EXPECT_EQ(client->getService(), c.service) << c.url;
        EXPECT_EQ(client->getPath(), c.path) << c.url;
    }
}

TEST_F(MoxHttpClientTest, PostSendsTheHeadAndBodyAndKeepsTheAnsweredBodyUnread) {
    // Sends 8 bytes more than the declared 6; the reported length below has to stay at 6.
    LoopbackHttpServer server([](const std::string&) { return okResponse("answer") + "trailing"; });
    MoxHttpClient client("127.0.0.1", server.service());
    client.setPath("gateway");
    client.setMethod("POST");
    client.setContentType("application/x-amf");
    MoxBuffer* body = MoxBuffer::create();
    // The body starts with a zero byte, so its length is passed; the expected text below does the
    // same for that reason.
    body->writeBytes("\x00\x03zz", 4);
    client.setBody(body);
    const int received = client.process();
    server.join();
    EXPECT_GT(received, 0);
    EXPECT_EQ(client.getStatusCode(), 200);
    EXPECT_EQ(client.getContentLength(), 6);
    ASSERT_NE(client.getReceiveBuffer(), nullptr);
    // The read position stands on the first body byte: the head has been passed over, and the body
    // is left for the caller to read.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(client.getReceiveBuffer()->getReadPointer()), 6),
              "answer");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string expected =
        "POST /gateway HTTP/1.1\r\nHost: 127.0.0.1:" + server.service() +
        "\r\nUser-Agent: MoxNet\r\nContent-Type: application/x-amf\r\nContent-Length: 4\r\n"
        "Connection: close\r\nAccept: */*\r\n\r\n" +
        std::string("\x00\x03zz", 4);
    EXPECT_EQ(server.requests()[0], expected);
}

TEST_F(MoxHttpClientTest, GetUsesHttp10WithoutLength) {
    LoopbackHttpServer server([](const std::string&) { return okResponse("x"); });
    MoxHttpClient client("127.0.0.1", server.service());
    client.setPath("index.html");
    EXPECT_GT(client.process(), 0);
    server.join();
    // Without a method set, the request is a GET in HTTP/1.0 with type text/plain. It has no body,
    // and so no Content-Length field.
    EXPECT_EQ(server.requests()[0], "GET /index.html HTTP/1.0\r\nHost: 127.0.0.1:" + server.service() +
                                        "\r\nUser-Agent: MoxNet\r\nContent-Type: text/plain\r\n"
                                        "Connection: close\r\nAccept: */*\r\n\r\n");
}

TEST_F(MoxHttpClientTest, RefusesOtherStatusesHugeLengthsAndLineBreaksInFields) {
    {
        LoopbackHttpServer server(
            [](const std::string&) { return std::string("HTTP/1.1 404 Not Found\r\n\r\n"); });
        MoxHttpClient client("127.0.0.1", server.service());
        EXPECT_EQ(client.process(), -1);
        // The status was parsed before the refusal and stays readable, so a caller can tell an
        // HTTP error from a broken connection.
        EXPECT_EQ(client.getStatusCode(), 404);
    }
    {
        LoopbackHttpServer server([](const std::string&) {
            // The number does not fit in 32 bits (the signed limit is 2147483647), so taking it
            // over unchecked would give a wrong length.
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n");
        });
        MoxHttpClient client("127.0.0.1", server.service());
        EXPECT_EQ(client.process(), -1);
    }
    {
        LoopbackHttpServer server([](const std::string&) { return okResponse("x"); });
        MoxHttpClient client("127.0.0.1", server.service());
        // Written as it stands, this path would end the request line early and add a header field
        // of its own.
        client.setPath("a HTTP/1.0\r\nX-Injected: 1\r\n\r\n");
        EXPECT_EQ(client.process(), -1);
        server.join();
        // One entry exists because the client did connect: the server read the close with no data
        // before it and recorded an empty request.
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], "");  // nothing was sent
    }
}

}  // namespace
