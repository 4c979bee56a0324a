/*
 * Runs complete calls against a local HTTP server that plays the remote side with the same codec
 * and keys. A call is created with an address, given bodies, and sent by stream(), which returns 1
 * with an answer to read or 0 with none. The fixture mirrors the client: readRequest deciphers
 * with the outgoing key what the client sent, and answer enciphers with the incoming key what it
 * will read. Both use the shared key set, so the keys must not change between building a packet
 * and reading it.
 */
#include "net/MoxAMFCall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "platform/GameStateSeam.h"
#include "tests/net/LoopbackHttpServer.h"
#include "tests/support/SilentHost.h"

using mox::CipherKeys;
using mox::MoxAMFCall;
using mox::MoxAMFCodec;
using mox::MoxAMFMessage;
using mox::MoxASObject;

namespace {

class MoxAMFCallTest : public ::testing::Test {
protected:
    // The keys live in one shared object, so each test starts from the defaults whatever ran
    // before it.
    void SetUp() override { CipherKeys::shared().resetToDefaults(); }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    static std::string bodyOf(const std::string& request) {
        // Skips the four characters of the blank line. The request must contain one, which holds
        // for requests recorded with a complete head.
        return request.substr(request.find("\r\n\r\n") + 4);
    }

    // What the server does: decipher with the client's outgoing key, read the packet.
    static MoxAMFMessage* readRequest(std::string body) {
        // The cipher works in place, which is why the body is taken by value. The false here
        // deciphers; answer() passes true to encipher.
        mox::xxtea(body.data(), static_cast<int>(body.size()), false, CipherKeys::shared().getOutgoingKey());
        MoxAMFCodec* codec = MoxAMFCodec::create();
        codec->writeBytes(body.data(), body.size());
        return codec->outputMessage();
    }

    // An answer packet whose body holds the integer, enciphered with the incoming key.
    static std::string answer(int value) {
        MoxAMFMessage* message = MoxAMFMessage::create();
        message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget("/1/onResult", "",
                                                                       MoxASObject::objectWithInt(value)));
        MoxAMFCodec* codec = MoxAMFCodec::create();
        codec->inputMessage(message);
        // Copied out of the codec only after inputMessage has written the packet, and before the
        // cipher overwrites the bytes.
        std::string bytes(reinterpret_cast<const char*>(codec->getData()), codec->getLength());
        mox::xxtea(bytes.data(), static_cast<int>(bytes.size()), true, CipherKeys::shared().getIncomingKey());
        return bytes;
    }
};

TEST_F(MoxAMFCallTest, PostsTheEncipheredPacketAndReadsTheEncipheredAnswer) {
    LoopbackHttpServer server([](const std::string&) { return okResponse(answer(42)); });
    MoxAMFCall* call = MoxAMFCall::create("http://127.0.0.1:" + server.service() + "/gateway", "call");
    call->addHeader("session", "token", false);
    // Asking for the number uses it up, so the first body gets the next one: if this returns 7,
    // the body answers to "/8". It has to stay right before the first addBody.
    const int first = MoxAMFCall::nextPacketNumber() + 1;
    call->addBody("game.first", MoxASObject::objectWithInt(1));
    call->addBody("game.second", MoxASObject::objectWithInt(2));
    ASSERT_EQ(call->stream(), 1);
    ASSERT_NE(call->getAnswer(), nullptr);
    EXPECT_EQ((*call->getAnswer())[0]->getValue()->getIntValue(), 42);

    // Waits for the server thread to finish, so the recorded requests are final.
    server.join();
    const std::string request = server.requests().at(0);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(request.rfind("POST /gateway HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Content-Type: application/x-amf\r\n"), std::string::npos);
    MoxAMFMessage* sent = readRequest(bodyOf(request));
    ASSERT_NE(sent, nullptr);
    EXPECT_STREQ(sent->getHeaderDataByName("session")->getStringValue(), "token");
    // Only body 0 is written; it carries the last target and the first body's packet number.
    ASSERT_EQ(sent->getBodyCount(), 1u);
    EXPECT_EQ((*sent)[0]->getTarget(), "game.second");
    EXPECT_EQ((*sent)[0]->getResponse(),
              std::string("/").append(std::to_string(first)));  // GCC 12 false overlap in "/" + text
    // The value 1 comes from the first body although the target above is the second one's.
    EXPECT_EQ((*sent)[0]->getValue()->getIntValue(), 1);
}

TEST_F(MoxAMFCallTest, FailsOnAnswersThatAreNotPacketsAndOnHttpErrors) {
    struct Case {
        const char* name;
        std::string response;
    };
    std::string plain = "\x00\x03 not enciphered";
    // The truncated row is cut after enciphering, so the client gets 12 bytes of cipher text and
    // not a short plain packet. The packet is built here, while the table is filled, with the keys
    // set in SetUp.
    const Case cases[] = {
        {"empty answer", okResponse("")},
        {"not enciphered", okResponse(plain)},
        {"HTTP error", "HTTP/1.1 500 Internal Server Error\r\n\r\n"},
        {"truncated packet", okResponse(answer(7).substr(0, 12))},
    };
    for (const Case& c : cases) {
        // A server takes one connection by default, so each case gets its own. The handler's
        // reference stays valid because the table outlives the server.
        LoopbackHttpServer server([&c](const std::string&) { return c.response; });
        MoxAMFCall* call = MoxAMFCall::create("http://127.0.0.1:" + server.service() + "/gateway", "call");
        call->addBody("game.call", MoxASObject::objectWithInt(1));
        EXPECT_EQ(call->stream(), 0) << c.name;
        EXPECT_EQ(call->getAnswer(), nullptr) << c.name;
    }
}

// A server that drops the connection attempts, or takes the packet and never answers, fails the call
// within the socket time-out.
TEST_F(MoxAMFCallTest, SilentServersFailTheCallWithinTheSocketTimeOut) {
    // Cuts the socket time-out to one second, which keeps the two silent cases short.
    struct OneSecond : GameStateSeam {
        int socketTimeout() const override { return 1; }
    };
    GameStateSeam::replaceImplementation(new OneSecond);
    for (auto mode :
         {testsupport::SilentHost::Mode::NeverAccepts, testsupport::SilentHost::Mode::NeverAnswers}) {
        testsupport::SilentHost host(mode);
        ASSERT_NE(host.port(), 0);
        MoxAMFCall* call =
            MoxAMFCall::create("http://127.0.0.1:" + std::to_string(host.port()) + "/gateway", "call");
        call->addBody("game.call", MoxASObject::objectWithInt(1));
        // A scoped enum cannot be streamed, hence the cast to show which mode failed.
        EXPECT_EQ(call->stream(), 0) << static_cast<int>(mode);
        EXPECT_EQ(call->getAnswer(), nullptr);
    }
    // The replacement is global, so it is taken out again before other tests run.
    GameStateSeam::replaceImplementation(nullptr);
}

}  // namespace
