/*
 * Runs a local GameServer and checks both of its faces: the HTTP version check, through a fetch
 * helper, and WebSocket connections, through a delegate that records its callbacks as a list of
 * event names. Handlers set on the server script its side, and the tests compare the event list to
 * prove order as well as content. Socket events arrive while the main thread is pumped, except for
 * a close made by the client, which is reported inside the close call itself.
 */
#include "devserver/GameServer.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/net/WebSocket.h"
#include "tests/devserver/ClientHelpers.h"

namespace devserver {
namespace {

using testing::ClientTest;
using testing::parseJson;

// The game channel's way of holding the client: it deletes the socket in onClose.
class Channel : public engine::WebSocket::Delegate {
public:
    // Owned by this object until onClose deletes it and sets the pointer to null. A test must not
    // use the pointer once a close has been reported.
    engine::WebSocket* socket = new engine::WebSocket();
    std::vector<std::string> events;
    std::vector<std::string> binaries;
    bool onMainThread = true;

    // Covers tests that end without a close event; after a close the pointer is null and the
    // delete does nothing.
    ~Channel() override { delete socket; }

    void onOpen(engine::WebSocket*) override { note("open"); }
    void onMessage(engine::WebSocket*, const engine::WebSocket::Data& data) override {
        // Text is logged with its content, binary only by kind, because the bytes go into
        // binaries. Building the strings from pointer and length keeps zero bytes.
        note(data.isBinary ? "binary" : "text " + std::string(data.bytes, data.len));
        if (data.isBinary)
            binaries.emplace_back(data.bytes, data.len);
    }
    // The delete happens inside the socket's own callback, so nothing may touch the socket
    // afterwards, and the socket must allow being destroyed here.
    void onClose(engine::WebSocket* ws) override {
        note("close");
        EXPECT_EQ(ws, socket);
        delete ws;
        socket = nullptr;
    }
    void onError(engine::WebSocket*, const engine::WebSocket::ErrorCode&) override { note("error"); }

    bool has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

private:
    void note(std::string event) {
        // Once one callback comes from another thread the flag stays false. The reference is the
        // thread that constructed the object, so a Channel has to be created on the main thread.
        onMainThread = onMainThread && std::this_thread::get_id() == main_;
        events.push_back(std::move(event));
    }
    std::thread::id main_ = std::this_thread::get_id();
};

class GameServerTest : public ClientTest {
protected:
    GameServer server;
};

TEST_F(GameServerTest, VersionCheckAnswersWithTheConfigurationAndTheSocketAddress) {
    server.setConfigVersion(42);
    // The capture has to exist before the request is made to catch the warning about its header.
    engine::LogCapture log;
    auto outcome =
        testing::fetch(engine::HttpRequest::Type::POST, server.url() + "/version",
                       "clientV=1.0.2&clientLoacal=zh%2DHant", {"application/json; charset=utf-8"});
    EXPECT_TRUE(outcome.onMainThread);
    ASSERT_TRUE(outcome.succeed) << outcome.error;
    Json::Value reply = parseJson(outcome.body);
    EXPECT_EQ(reply["result"].asInt(), 1);
    EXPECT_EQ(reply["gameConfigVersion"].asInt(), 42);
    EXPECT_EQ(reply["serverUrl"].asString(), server.webSocketUrl());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "clientV=1.0.2&clientLoacal=zh%2DHant");
    // The body is sent as given, with %2D still counting as three characters, which makes 36 bytes
    // in all.
    EXPECT_EQ(requests[0].header("Content-Length"), "36");
    // The extra header has no name and colon. The request still succeeds, and the log mentions the
    // bad line without quoting its content.
    EXPECT_TRUE(log.contains("header line that is not"));
    EXPECT_FALSE(log.contains("charset"));
}

TEST_F(GameServerTest, ScriptedVersionHandlerSeesTheFields) {
    std::string seen;
    server.setVersionHandler([&seen](const GameServer::VersionCheck& check) {
        seen = check.clientVersion + "/" + check.clientLocale;
        return Reply::text(200, R"({"result":2,"remainMessage":"back soon"})", "application/json");
    });
    // The address has no /version path here, and the version handler still answers; its reply
    // replaces the default one completely.
    auto outcome = testing::fetch(engine::HttpRequest::Type::POST, server.url(), "clientV=9&clientLoacal=en");
    EXPECT_EQ(seen, "9/en");
    EXPECT_EQ(parseJson(outcome.body)["remainMessage"].asString(), "back soon");
}

TEST_F(GameServerTest, WebSocketExchangesBinaryFramesAndReportsTheServersClose) {
    // The server answers each frame with its bytes reversed, then pushes a text and a binary frame.
    server.setFrameHandler([](WsConnection& connection, const std::string& bytes, bool binary) {
        EXPECT_TRUE(binary);
        connection.send(std::string(bytes.rbegin(), bytes.rend()));
        connection.sendText("hello");
        connection.send(std::vector<unsigned char>{0, 1, 2});
    });
    Channel channel;
    ASSERT_TRUE(channel.socket->init(channel, server.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("open"); }));
    EXPECT_EQ(channel.socket->getReadyState(), engine::WebSocket::State::OPEN);

    const unsigned char frame[] = {0x00, 0x03, 0xff, 0x10, 0x00};
    channel.socket->send(frame, sizeof frame);
    // One frame sent brings two binary frames and a text back, so the second binary marks the end
    // of the exchange.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.binaries.size() == 2; }));
    // The length is given because the literal begins with a zero byte; without it the string would
    // be empty. The sent 00 03 ff 10 00 comes back as 00 10 ff 03 00.
    EXPECT_EQ(channel.binaries[0], std::string("\x00\x10\xff\x03\x00", 5));
    EXPECT_EQ(channel.binaries[1], std::string("\x00\x01\x02", 3));
    EXPECT_EQ(server.receivedFrames(),
              std::vector<std::string>{std::string(reinterpret_cast<const char*>(frame), 5)});

    // pushAll needs the connection to be listed on the server, so this waits for it rather than
    // relying on the client's view.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return server.connections().size() == 1; }));
    server.pushAll("push");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.binaries.size() == 3; }));
    EXPECT_EQ(channel.binaries[2], "push");

    server.closeAll();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("close"); }));
    EXPECT_EQ(channel.events,
              (std::vector<std::string>{"open", "binary", "text hello", "binary", "binary", "close"}));
    EXPECT_TRUE(channel.onMainThread);
    EXPECT_EQ(channel.socket, nullptr);
}

TEST_F(GameServerTest, ClientCloseReportsAtOnceAndTheServerSeesIt) {
    // Atomic because the open handler can run on the server's thread while the main thread reads
    // the counter.
    std::atomic<int> opened{0};
    server.setOpenHandler([&opened](WsConnection& connection) {
        EXPECT_EQ(connection.target(), "/");
        ++opened;
    });
    server.setFrameHandler([](WsConnection&, const std::string&, bool) {});
    Channel channel;
    ASSERT_TRUE(channel.socket->init(channel, server.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("open") && opened == 1; }));
    channel.socket->close();  // deletes the socket from inside onClose
    // There is no pumping between close and this check, so the close event must have been
    // delivered before close returned. The server learns of it later, hence the wait below.
    EXPECT_EQ(channel.events, (std::vector<std::string>{"open", "close"}));
    EXPECT_TRUE(testsupport::pumpUntil([&] { return server.connections().empty(); }));
}

TEST_F(GameServerTest, SecureSocketToAPlainServerReportsErrorThenClose) {
    server.setFrameHandler([](WsConnection&, const std::string&, bool) {});
    Channel channel;
    // init only starts the connection and returns true; the failed TLS handshake is reported later
    // through the callbacks, and "open" never appears.
    ASSERT_TRUE(channel.socket->init(channel, "wss://127.0.0.1:" + std::to_string(server.port()) + "/"));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("close"); }));
    EXPECT_EQ(channel.events, (std::vector<std::string>{"error", "close"}));
}

TEST_F(GameServerTest, SubProtocolsAreOfferedInTheUpgrade) {
    server.setFrameHandler([](WsConnection&, const std::string&, bool) {});
    Channel channel;
    const std::vector<std::string> bad = {"a b"};
    // A sub-protocol name may not contain a space, so init refuses at once. The same socket can
    // still be used for the valid attempt that follows.
    EXPECT_FALSE(channel.socket->init(channel, server.webSocketUrl(), &bad));
    const std::vector<std::string> protocols = {"amf", "bin"};
    ASSERT_TRUE(channel.socket->init(channel, server.webSocketUrl(), &protocols));
    // The upgrade is recorded as an ordinary request, so its headers can be read without waiting
    // for the socket to open.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(server.requests()[0].header("Sec-WebSocket-Protocol"), "amf, bin");
}

TEST_F(GameServerTest, ThrowingHandlersDoNotEndTheServer) {
    server.setVersionHandler(
        [](const GameServer::VersionCheck&) -> Reply { throw std::runtime_error("scripted"); });
    server.setFrameHandler(
        [](WsConnection&, const std::string&, bool) { throw std::runtime_error("scripted"); });
    auto failed = testing::fetch(engine::HttpRequest::Type::POST, server.url(), "clientV=1");
    // An exception in the version handler becomes a 500 answer, while one in the frame handler
    // closes that connection.
    EXPECT_EQ(failed.code, 500);
    Channel channel;
    ASSERT_TRUE(channel.socket->init(channel, server.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("open"); }));
    channel.socket->send(reinterpret_cast<const unsigned char*>("x"), 1);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("close"); }));
    // Passing null brings back the built-in answer, and its success shows the server survived both
    // exceptions.
    server.setVersionHandler(nullptr);
    EXPECT_TRUE(testing::fetch(engine::HttpRequest::Type::POST, server.url(), "clientV=1").succeed);
}

TEST_F(GameServerTest, ServerStopEndsTheConnection) {
    server.setFrameHandler([](WsConnection&, const std::string&, bool) {});
    Channel channel;
    ASSERT_TRUE(channel.socket->init(channel, server.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("open"); }));
    server.stop();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel.has("close"); }));
    // Stopping the server reaches the client as a plain close, with no error event before it.
    EXPECT_EQ(channel.events, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
}  // namespace devserver
