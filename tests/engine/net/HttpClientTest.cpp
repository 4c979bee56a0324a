/*
 * Sends requests through HttpClient to servers on the local machine and checks what the callback
 * receives. The client works in the background and delivers responses on the main thread, so the
 * tests must pump that thread with pumpUntil() for a callback to run. Failures, even of an
 * unusable address, arrive through the same callback with an error text. The remaining tests cover
 * pausing, destruction with a request pending, object lifetime and TLS verification.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "tests/engine/net/TlsLoopbackServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/SilentHost.h"

namespace engine {
namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Callbacks point into this fixture, so the client has to go while the fields still exist.
        // This also discards the timeouts and the TLS setting of the test.
        HttpClient::destroyInstance();
        AutoreleasePool::current().drain();
    }

    // Sends a GET and waits for its response; the response is kept in the fields below.
    void get(const std::string& url) {
        auto* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag("probe");
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            done = true;
            onMainThread = std::this_thread::get_id() == mainThread;
            succeed = response->isSucceed();
            code = response->getResponseCode();
            error = response->getErrorBuffer();
            tag = response->getHttpRequest()->getTag();
            // Copies the data out, so the tests do not depend on the response after the callback.
            body.assign(response->getResponseData().begin(), response->getResponseData().end());
        });
        HttpClient::getInstance()->send(request);
        // The assertion leaves this helper but not the calling test, which then goes on with the
        // old field values.
        ASSERT_TRUE(testsupport::pumpUntil([this] { return done; }));
    }

    std::thread::id mainThread = std::this_thread::get_id();
    // Must be false again before another get(); otherwise the wait ends at once and the test reads
    // the previous response.
    bool done = false;
    bool onMainThread = false;
    // succeed and code start at values that a failed request does not report, so the checks for
    // false and 0 prove that the callback set them.
    bool succeed = true;
    int code = -1;
    std::string error;
    std::string tag;
    std::string body;
};

TEST_F(HttpClientTest, RefusedConnectionFailsOnTheMainThread) {
    get("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/x");
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(succeed);
    // No HTTP reply arrived, so there is no status code to report.
    EXPECT_EQ(code, 0);
    EXPECT_NE(error.find("connect"), std::string::npos) << error;
    EXPECT_EQ(tag, "probe");
}

// A server that drops the connection attempts fails in the connect wait, which covers the TLS
// handshake too; one that takes the request and never answers fails in the read wait.
TEST_F(HttpClientTest, SilentServersFailWithinTheirWaits) {
    struct Case {
        testsupport::SilentHost::Mode mode;
        const char* scheme;
        const char* error;
    };
    // One second each keeps the three cases short. The limits must be set before the requests are
    // sent.
    HttpClient::getInstance()->setTimeoutForConnect(1);
    HttpClient::getInstance()->setTimeoutForRead(1);
    HttpClient::getInstance()->setSslVerifyPeer(false);
    for (const Case c :
         {Case{testsupport::SilentHost::Mode::NeverAccepts, "http", "Timed out while connecting"},
          Case{testsupport::SilentHost::Mode::NeverAnswers, "https", "Timed out while connecting"},
          Case{testsupport::SilentHost::Mode::NeverAnswers, "http", "Timed out while reading"}}) {
        testsupport::SilentHost host(c.mode);
        ASSERT_NE(host.port(), 0);
        done = false;
        get(std::string(c.scheme) + "://127.0.0.1:" + std::to_string(host.port()) + "/x");
        EXPECT_FALSE(succeed) << c.scheme;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.scheme << ": " << error;
    }
}

TEST_F(HttpClientTest, UnusableAddressFailsThroughTheCallback) {
    // An empty text, a text without a scheme and two schemes other than http and https.
    for (const char* url : {"", "not a url", "ftp://h/x", "ws://127.0.0.1/"}) {
        done = false;
        get(url);
        EXPECT_FALSE(succeed) << url;
        EXPECT_NE(error.find("Unusable address"), std::string::npos) << url;
    }
}

TEST_F(HttpClientTest, DestroyedClientCallsNoPendingCallback) {
    bool called = false;
    auto* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/x");
    request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    HttpClient::destroyInstance();
    // The condition stays false, so this pumps for the full 100 ms and gives a late callback the
    // chance to show itself.
    testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ResponseWaitsWhileTheDirectorIsPaused) {
    Director::getInstance()->pause();
    bool called = false;
    auto* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/x");
    request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    // The connection is refused quickly, so the response is held back by the pause and not by the
    // network. It is delivered after resume() and not lost.
    EXPECT_FALSE(testsupport::pumpUntil([&] { return called; }, std::chrono::milliseconds(300)));
    Director::getInstance()->resume();
    EXPECT_TRUE(testsupport::pumpUntil([&] { return called; }));
    // TearDown() handles the client and the pool but not the Director, so this test removes its
    // own.
    Director::destroyInstance();
}

TEST_F(HttpClientTest, TargetStaysAliveUntilTheCallbackAndIsThenReleased) {
    // Created with new and outside the pool, so the test owns the first reference and must release
    // it at the end.
    auto* target = new HttpRequest();  // any engine object will do
    auto* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/x");
    unsigned countInCallback = 0;
    // This overload makes the request retain the target: the count goes from 1 to 2 and back to 1
    // once the request is gone.
    request->setResponseCallback(target, [&](HttpClient*, HttpResponse*) {
        countInCallback = target->getReferenceCount();
        done = true;
    });
    HttpClient::getInstance()->send(request);
    AutoreleasePool::current().drain();  // the frame ends: only the client holds the request now
    ASSERT_TRUE(testsupport::pumpUntil([this] { return done; }));
    EXPECT_EQ(countInCallback, 2u);  // ours and the request's
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(HttpClientTest, HttpsVerifiesThePeerUnlessTurnedOff) {
    testing::TlsLoopbackServer server;
    std::string url = "https://127.0.0.1:" + std::to_string(server.port) + "/";
    get(url);  // a self-signed certificate is in no trust store
    EXPECT_FALSE(succeed);
    EXPECT_NE(error.find("TLS handshake failed"), std::string::npos) << error;

    // Changed on the live client between two requests, so the same server and address now succeed.
    HttpClient::getInstance()->setSslVerifyPeer(false);
    done = false;
    get(url);
    EXPECT_TRUE(succeed) << error;
    EXPECT_EQ(code, 200);
    EXPECT_EQ(body, "ok");
}

}  // namespace
}  // namespace engine
