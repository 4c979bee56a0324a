/*
 * Runs a content server on a scratch folder and looks at it from two sides. The engine's HTTP
 * client shows what the game would experience, including which thread its callback runs on, while
 * rawExchange sends exact request text and exposes the reply's status line and headers byte for
 * byte. Faults injected into the server then produce the broken replies the client has to report
 * properly. The fixture builds a new folder and server for every test, so request counts and
 * faults start afresh.
 */
#include "devserver/ContentServer.h"

#include <gtest/gtest.h>
#include <md5.h>

#include <filesystem>
#include <fstream>

#include "tests/devserver/ClientHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

using testing::ClientTest;
using testing::get;
using testing::rawExchange;

std::string md5Hex(const std::string& bytes) {
    // Room for the 32 hex digits and the terminating null that MD5Data writes.
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), hex);
    return hex;
}

class ContentServerTest : public ClientTest {
protected:
    void SetUp() override {
        root = std::filesystem::path(scratch.path()) / "served";
        std::filesystem::create_directories(root / "amf");
        std::ofstream(root / "md5_en.txt") << hello;
        std::ofstream(root / "amf" / "3.amf", std::ios::binary) << big;
        // Lies beside the served folder, not in it, so the word "secret" in a reply would show
        // that a path climbed out of the root.
        std::ofstream(root.parent_path() / "outside.txt") << "secret";
        server = std::make_unique<ContentServer>(root);
    }
    void TearDown() override {
        // The server goes first, then the base class destroys the engine client and drains the
        // autoreleased objects. The scratch folder is a member and outlives both.
        server.reset();
        ClientTest::TearDown();
    }
    std::string url(const std::string& path) const { return server->url() + path; }
    // The request text the game's download slots send.
    std::string slotRequest(const std::string& path, const std::string& validator) const {
        std::string text =
            "GET " + path + " HTTP/1.1\r\nConnection: Keep-Alive\r\nUser-Agent: Mozilla/4.0\r\n";
        // The validator is optional: an empty one leaves the If-None-Match line out and so asks
        // for the file unconditionally.
        if (!validator.empty())
            text += "If-None-Match: " + validator + "\r\n";
        return text + "HOST: 127.0.0.1:" + std::to_string(server->port()) + "\r\n\r\n";
    }

    testsupport::ScratchFolder scratch;  // the served folder and a file beside it
    std::filesystem::path root;
    std::string hello = "hello farm\n";
    // 100003 bytes, much more than a single 4096-byte read; the distinct ending shows that the
    // tail arrived too.
    std::string big = std::string(100000, 'z') + "end";
    std::unique_ptr<ContentServer> server;
};

TEST_F(ContentServerTest, ServesFilesToTheEngineClientOnTheMainThread) {
    auto small = get(url("/md5_en.txt"));
    // True when the callback ran on the thread that sent the request, which is the one pumping
    // here.
    EXPECT_TRUE(small.onMainThread);
    EXPECT_TRUE(small.succeed) << small.error;
    EXPECT_EQ(small.code, 200);
    EXPECT_EQ(small.body, hello);
    auto large = get(url("/amf/3.amf"));
    EXPECT_EQ(large.body, big);
}

TEST_F(ContentServerTest, AnswersTheDownloadSlotsExactRequest) {
    std::string reply = rawExchange(server->port(), slotRequest("/md5_en.txt", ""));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test on the status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("\r\nContent-Length: " + std::to_string(hello.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(reply.find("chunked"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - hello.size()), hello);

    // The validator is the MD5 of the file's content in hex. A match answers 304 with no body; the
    // digest of other bytes gets the whole file again, and the same digest in double quotes counts
    // as a match too.
    std::string current = rawExchange(server->port(), slotRequest("/md5_en.txt", md5Hex(hello)));
    EXPECT_EQ(current.rfind("HTTP/1.1 304 Not Modified\r\n", 0), 0u) << current;
    EXPECT_NE(current.find("\r\nContent-Length: 0\r\n"), std::string::npos);
    // Ending on the blank line after the headers proves that no body follows.
    EXPECT_EQ(current.substr(current.size() - 4), "\r\n\r\n");

    std::string stale = rawExchange(server->port(), slotRequest("/md5_en.txt", md5Hex("old")));
    EXPECT_EQ(stale.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    std::string quoted = rawExchange(server->port(), slotRequest("/md5_en.txt", "\"" + md5Hex(hello) + "\""));
    EXPECT_EQ(quoted.rfind("HTTP/1.1 304", 0), 0u);
    // The request spelled the header HOST, so finding it as "host" shows that the lookup ignores
    // case.
    EXPECT_EQ(server->requests().back().header("host"), "127.0.0.1:" + std::to_string(server->port()));
}

TEST_F(ContentServerTest, MissingFilesAndEscapingPathsAreRefused) {
    auto missing = get(url("/nothing.png"));
    EXPECT_FALSE(missing.succeed);
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(get(url("/amf")).code, 404);  // a folder
    // These go over a plain socket so that the paths reach the server exactly as written. They
    // cover climbing out from the root and from a subfolder, a doubled slash and a backslash.
    for (const char* path : {"/../outside.txt", "/amf/../../outside.txt", "//etc/passwd", "/a\\b"}) {
        std::string reply =
            rawExchange(server->port(), "GET " + std::string(path) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << path << ": " << reply;
        EXPECT_EQ(reply.find("secret"), std::string::npos);
    }
}

TEST_F(ContentServerTest, InjectsFaultsPerPath) {
    using Kind = Fault::Kind;
    server->injectFault("/md5_en.txt", Fault::of(Kind::NotFound));
    EXPECT_EQ(get(url("/md5_en.txt")).code, 404);

    // Injecting again on the same path replaces the fault set before.
    server->injectFault("/md5_en.txt", Fault::of(Kind::Truncate));
    auto truncated = get(url("/md5_en.txt"));
    EXPECT_FALSE(truncated.succeed);
    EXPECT_EQ(truncated.code, 200);
    // Half of the 11 bytes, rounded down, is 5, so "hello" arrives. The status is still 200; the
    // request fails because the headers announced all 11 bytes.
    EXPECT_EQ(truncated.body, hello.substr(0, hello.size() / 2));
    std::string raw = rawExchange(server->port(), slotRequest("/md5_en.txt", ""));
    EXPECT_NE(raw.find("Content-Length: " + std::to_string(hello.size())), std::string::npos);

    server->injectFault("/md5_en.txt", Fault::of(Kind::EmptyBody));
    raw = rawExchange(server->port(), slotRequest("/md5_en.txt", ""));
    EXPECT_EQ(raw.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(raw.find("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"), std::string::npos);
    EXPECT_EQ(raw.find(hello), std::string::npos);

    server->injectFault("/md5_en.txt", Fault::of(Kind::OverlongHeader));
    raw = rawExchange(server->port(), slotRequest("/md5_en.txt", ""));
    // The blank line that closes the headers is expected only after more than 16384 bytes.
    EXPECT_GT(raw.find("\r\n\r\n"), 16u * 1024u);

    // Pauses of 2 ms slow the reply down without breaking it, so the client still ends up with the
    // full body.
    server->injectFault("/md5_en.txt", Fault::stall(std::chrono::milliseconds(2), 2));
    auto dribbled = get(url("/md5_en.txt"));
    EXPECT_TRUE(dribbled.succeed) << dribbled.error;
    EXPECT_EQ(dribbled.body, hello);

    server->injectFault("/md5_en.txt", Fault::of(Kind::Refuse));
    auto refused = get(url("/md5_en.txt"));
    EXPECT_FALSE(refused.succeed);
    // The connection ends without any response, so there is no HTTP status to report and the code
    // is 0.
    EXPECT_EQ(refused.code, 0);

    EXPECT_TRUE(get(url("/amf/3.amf")).succeed);  // other paths are untouched
    server->clearFaults();
    EXPECT_TRUE(get(url("/md5_en.txt")).succeed);
}

TEST_F(ContentServerTest, InjectsFaultsIntoTheNextRequests) {
    // Counted faults apply to whichever requests come next, whatever their path. The raw exchange
    // uses up the first and the client's get the second, so the third request succeeds.
    server->injectFaultNext(2, Fault::of(Fault::Kind::Refuse));
    EXPECT_EQ(rawExchange(server->port(), slotRequest("/md5_en.txt", "")), "");
    EXPECT_FALSE(get(url("/md5_en.txt")).succeed);
    EXPECT_TRUE(get(url("/md5_en.txt")).succeed);
    server->injectFaultNext(1, Fault::of(Fault::Kind::NotFound));
    EXPECT_EQ(get(url("/amf/3.amf")).code, 404);
    EXPECT_EQ(get(url("/amf/3.amf")).code, 200);
}

TEST_F(ContentServerTest, ReadTimeOutEndsAStalledReply) {
    // One second of patience against a 3000 ms stall. The setting lives in the client instance,
    // which TearDown destroys, so it does not carry over to later tests.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);
    server->injectFault("/md5_en.txt", Fault::stall(std::chrono::milliseconds(3000)));
    auto stalled = get(url("/md5_en.txt"));
    EXPECT_TRUE(stalled.onMainThread);
    EXPECT_FALSE(stalled.succeed);
    EXPECT_NE(stalled.error.find("Timed out"), std::string::npos) << stalled.error;
}

TEST_F(ContentServerTest, ManyOverlappingRequestsAllComplete) {
    constexpr int kRequests = 50;
    std::vector<std::shared_ptr<testing::Outcome>> outcomes;
    for (int i = 0; i < kRequests; ++i) {
        // Even numbers fetch the large file and odd ones the small, 25 of each, so a reply handed
        // to the wrong request shows up as a wrong body or tag.
        const char* path = i % 2 ? "/md5_en.txt" : "/amf/3.amf";
        outcomes.push_back(
            testing::send(engine::HttpRequest::Type::GET, url(path), "", {}, std::to_string(i)));
    }
    // Asserted, because the checks below read outcomes that are only filled in once each callback
    // has run.
    ASSERT_TRUE(testsupport::pumpUntil([&] {
        for (auto& outcome : outcomes) {
            if (!outcome->done)
                return false;
        }
        return true;
    }));
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(outcomes[i]->onMainThread);
        EXPECT_TRUE(outcomes[i]->succeed) << outcomes[i]->error;
        EXPECT_EQ(outcomes[i]->tag, std::to_string(i));
        EXPECT_EQ(outcomes[i]->body, i % 2 ? hello : big);
    }
    // Exactly one request per send: a retry or a lost request would change the count.
    EXPECT_EQ(server->requestCount(), static_cast<std::size_t>(kRequests));
}

TEST_F(ContentServerTest, HttpsToAPlainServerFailsCleanly) {
    auto outcome = get("https://127.0.0.1:" + std::to_string(server->port()) + "/md5_en.txt");
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.succeed);
    EXPECT_NE(outcome.error.find("TLS"), std::string::npos) << outcome.error;
}

TEST_F(ContentServerTest, StoppedServerRefusesConnections) {
    // Taken before the stop, so that any request answered afterwards would show as a difference.
    const std::size_t served = server->requestCount();
    server->stop();
    auto refused = get(url("/md5_en.txt"));
    // Another suite running at the same time may already listen on the freed port: what matters is
    // that this server answers nothing more.
    EXPECT_EQ(server->requestCount(), served);
    EXPECT_FALSE(refused.succeed);
}

}  // namespace
}  // namespace devserver
