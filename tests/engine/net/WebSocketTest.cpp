#include "engine/net/WebSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/SilentHost.h"

namespace engine {
namespace {

// Records the callbacks in order, with the thread each came on.
class RecordingDelegate : public WebSocket::Delegate {
public:
    std::vector<std::string> events;
    bool onMainThread = true;
    bool deleteOnClose = false;

    void onOpen(WebSocket*) override { note("open"); }
    void onMessage(WebSocket*, const WebSocket::Data& data) override {
        note(std::string(data.isBinary ? "binary " : "text ") + std::string(data.bytes, data.len));
    }
    void onClose(WebSocket* ws) override {
        note("close");
        if (deleteOnClose)
            delete ws;
    }
    void onError(WebSocket*, const WebSocket::ErrorCode& error) override {
        note("error " + std::to_string(static_cast<int>(error)));
    }

private:
    void note(std::string event) {
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread_;
        events.push_back(std::move(event));
    }
    std::thread::id mainThread_ = std::this_thread::get_id();
};

bool closed(const RecordingDelegate& delegate) {
    return !delegate.events.empty() && delegate.events.back() == "close";
}

TEST(WebSocketTest, ClosedPortReportsErrorThenClose) {
    RecordingDelegate delegate;
    delegate.deleteOnClose = true;  // as the game's channel does
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(delegate, "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"));
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::CONNECTING);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return closed(delegate); }));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 1", "close"}));
    EXPECT_TRUE(delegate.onMainThread);
}

// A server that drops the connection attempts, one that takes the connection and never answers the
// handshake, and one that never answers the TLS handshake: each ends in TIME_OUT, then close.
TEST(WebSocketTest, SilentServersEndInATimeOutThenClose) {
    struct Case {
        testsupport::SilentHost::Mode mode;
        const char* scheme;
    };
    for (const Case c : {Case{testsupport::SilentHost::Mode::NeverAccepts, "ws"},
                         Case{testsupport::SilentHost::Mode::NeverAnswers, "ws"},
                         Case{testsupport::SilentHost::Mode::NeverAnswers, "wss"}}) {
        testsupport::SilentHost host(c.mode);
        ASSERT_NE(host.port(), 0);
        RecordingDelegate delegate;
        WebSocket ws;
        ws.setConnectTimeout(1);
        ws.setSslVerifyPeer(false);
        ASSERT_TRUE(
            ws.init(delegate, std::string(c.scheme) + "://127.0.0.1:" + std::to_string(host.port()) + "/"));
        ASSERT_TRUE(testsupport::pumpUntil([&] { return closed(delegate); })) << c.scheme;
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 0", "close"})) << c.scheme;
    }
}

TEST(WebSocketTest, EventsWaitWhileTheDirectorIsPaused) {
    Director::getInstance()->pause();
    RecordingDelegate delegate;
    WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"));
    EXPECT_FALSE(testsupport::pumpUntil([&] { return closed(delegate); }, std::chrono::milliseconds(300)));
    EXPECT_TRUE(delegate.events.empty());
    Director::getInstance()->resume();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return closed(delegate); }));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 1", "close"}));
    Director::destroyInstance();
}

// Events still queued for the main thread when the process ends hold their session; the session's
// socket must go before the network thread's context does (ASan reported a use after free).
TEST(WebSocketTest, UndeliveredEventsAtExitEndCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process with its own network thread
    EXPECT_EXIT(
        {
            RecordingDelegate delegate;
            auto* ws = new WebSocket();
            ws->init(delegate, "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/");
            // "error" and "close" queued, and the network thread done with the session.
            while (MainThreadQueue::instance().pending() < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            delete ws;  // the queued events are now all that hold the session
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(WebSocketTest, UnusableAddressIsRefusedWithoutCallbacks) {
    RecordingDelegate delegate;
    for (const char* url : {"", "http://127.0.0.1/", "ws://", "ws://h:99999/"}) {
        WebSocket ws;
        EXPECT_FALSE(ws.init(delegate, url)) << url;
        EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSED);
    }
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(delegate.events.empty());
}

TEST(WebSocketTest, CloseWhileConnectingReportsCloseAtOnceAndNothingLater) {
    RecordingDelegate delegate;
    WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"));
    ws.close();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"close"}));
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSED);
    ws.close();
    // The refused connection's own reports must not reach the delegate any more.
    testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"close"}));
}

TEST(WebSocketTest, DeletedWhileConnectingHearsNothing) {
    RecordingDelegate delegate;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(delegate, "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"));
    delete ws;
    testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(delegate.events.empty());
}

}  // namespace
}  // namespace engine
