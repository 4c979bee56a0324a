#include "net/MoxNoblockHttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "tests/net/LoopbackHttpServer.h"

namespace {

TEST(MoxNoblockHttpClientTest, SendsPagesOnAKeptAliveConnectionAndReconnectsWhenItClosed) {
    // Each connection reads one request, answers and closes; the second page finds the connection
    // closed and opens a new one.
    LoopbackHttpServer server([](const std::string&) { return okResponse("ok"); }, 2);
    mox::MoxNoblockHttpClient client("127.0.0.1", server.service());
    EXPECT_EQ(client.process(), 0);
    EXPECT_EQ(client.sendPage("first"), 0);
    // Wait until the peer closed the first connection, so that the next page sees it closed.
    while (server.served() < 1)
        std::this_thread::yield();
    EXPECT_EQ(client.sendPage("second"), 0);
    server.join();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /first HTTP/1.0\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("Connection: keep-alive\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].rfind("GET /second HTTP/1.0\r\n", 0), 0u);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
