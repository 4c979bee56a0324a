/*
 * Drives the game's WebSocket channel against a loopback server: commands put in the queue go out
 * as enciphered packets, frames pushed by the server come back as posts, and lost channels show up
 * as recorded dialogs. Opening, closing and answering happen asynchronously, so a test first waits
 * for a ready state, a post or a change on the server, and reads the dialogs only then. The
 * request-array test at the end needs no connection and checks how queue entries become the
 * elements of a request.
 */
#include "net/MoxWebSocketManager.h"

#include <gtest/gtest.h>

#include <atomic>

#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "tests/app/ChannelFixture.h"
#include "tests/net/codec/AmfTestBytes.h"

using devserver::GameChannel;

namespace {

using NetworkErrors = std::vector<RecordingDialogs::NetworkError>;

class MoxWebSocketManagerTest : public ChannelFixture {};

TEST_F(MoxWebSocketManagerTest, FirstKeepAliveBeforeLogInIsThe28BytePacketEnciphered) {
    connect();
    queue()->addCommand(DataManager::kKeepAliveCommand, "", 0);
    stepSeconds(DataManager::kDefaultCommitTime + 0.1);
    ASSERT_TRUE(waitFor([&] { return server_->receivedFrames().size() == 1; }));
    // The envelope gives 17 bytes and the value 11, which makes the 28 of the packet. That is
    // seven 32-bit words, the unit XXTEA works on, so the plain bytes can be enciphered in place.
    std::vector<std::uint8_t> expected =
        amftest::hex(std::string(amftest::kBodyPrefix) + " " + std::string(amftest::kFirstKeepAliveValue));
    ASSERT_EQ(expected.size(), 28u);
    mox::xxtea(expected.data(), 28, true, mox::CipherKeys::shared().getOutgoingKey());
    std::string frame = server_->receivedFrames().front();
    EXPECT_EQ(amftest::toHex(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()),
              amftest::toHex(expected.data(), expected.size()));
}

TEST_F(MoxWebSocketManagerTest, ConnectingTwiceToTheSameAddressStartsOneConnection) {
    std::atomic<int> opened = 0;  // counted on the server's thread
    // Set before the first startConnect, so that no opening is missed.
    server_->setOpenHandler([&opened](devserver::WsConnection&) { ++opened; });
    std::string url = server_->webSocketUrl();
    EXPECT_TRUE(socket()->startConnect(url.c_str()));
    EXPECT_EQ(socket()->getReadyState(), 0);
    // Called once while the state is still 0 and again below when it is 1; both times the call
    // succeeds without opening a second connection.
    EXPECT_TRUE(socket()->startConnect(url.c_str()));
    ASSERT_TRUE(waitFor([&] { return socket()->getReadyState() == 1; }));
    EXPECT_TRUE(socket()->startConnect(url.c_str()));
    EXPECT_TRUE(socket()->reConnect());
    queue()->addCommand(30001, "1", 1);
    // The count is read after a command was answered, so it covers a whole round trip on the
    // channel and not just the handshake.
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(opened, 1);
    // An address the manager refuses still costs the open channel: the call returns false and the
    // state ends as closed.
    EXPECT_FALSE(socket()->startConnect("ftp://127.0.0.1/"));
    EXPECT_EQ(socket()->getReadyState(), MoxWebSocketManager::kStateClosed);
    EXPECT_EQ(dialogs_->fatalCount(), 0);  // replacing its own connection is not a loss
}

TEST_F(MoxWebSocketManagerTest, TextAndUnreadableFramesAreDropped) {
    connect();
    PostCounter posts({"commandType:81005"});
    channel_->pushRaw("{\"c\":81005}", false);
    channel_->pushRaw(std::string(40, '\x7f'), true);
    // The valid push goes last, so its post shows that the client has got past the two frames
    // before it; the dialog count is read after that.
    channel_->pushNow(81005, GameChannel::object(0));
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:81005") == 1; }));
    EXPECT_EQ(dialogs_->fatalCount(), 0);
}

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF), as a
// WebSocket text frame must be.
bool isUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Continuation bytes 0x80 to 0xBF also fall through to 3 here; the next check refuses them
        // as lead bytes.
        std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        // 0xC0 and 0xC1 could only start overlong forms of values below 0x80, and leads above 0xF4
        // pass U+10FFFF. The length test also keeps the inner loop from reading past the end.
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + extra >= bytes.size())
            return false;
        // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        unsigned code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes, this refuses overlong forms: E0 81 81
        // decodes to 0x41, which is below 0x800.
        const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

TEST_F(MoxWebSocketManagerTest, AValidEncipheredPacketInATextFrameIsDropped) {
    connect();
    // A packet whose body is null: read as a reply, it would open the connection dialog of site 8.
    // Its response number is chosen so that the enciphered bytes happen to be valid UTF-8, which a
    // text frame must carry.
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    mox::MoxAMFMessageBody* body =
        mox::MoxAMFMessageBody::messageBodyWithTarget("", 1, mox::MoxASObject::create());
    message->addBody(body);
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    std::string frame;
    // The limit makes a key for which no number fits end in the assertion below instead of an
    // endless search.
    for (int n = 1; frame.empty() && n < 50000000; ++n) {
        body->setResponse(n);
        codec->inputMessage(message);
        std::string bytes(reinterpret_cast<const char*>(codec->getData()), codec->getLength());
        // The incoming key is used because the frame plays a server's message. Under another key
        // the client could drop it as unreadable, and the test would say nothing about text
        // frames.
        mox::xxtea(bytes.data(), static_cast<int>(bytes.size()), true,
                   mox::CipherKeys::shared().getIncomingKey());
        if (isUtf8(bytes))
            frame = bytes;
    }
    ASSERT_FALSE(frame.empty());
    PostCounter posts({"commandType:81005"});
    channel_->pushRaw(frame, false);
    channel_->pushNow(81005, GameChannel::object(0));
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:81005") == 1; }));
    EXPECT_EQ(dialogs_->fatalCount(), 0);
}

TEST_F(MoxWebSocketManagerTest, RestartClosesTheChannelSilently) {
    connect();
    MoxWebSocketManager::Destory();
    // The close is observed from the server's side, and the dialogs are read only once it holds no
    // connection.
    ASSERT_TRUE(waitFor([&] { return server_->connections().empty(); }));
    EXPECT_EQ(dialogs_->fatalCount(), 0);
}

TEST_F(MoxWebSocketManagerTest, ServerCloseOpensSite6OnceAndNoSecondDialogWhileItIsUp) {
    connect();
    server_->closeAll();
    ASSERT_TRUE(waitFor([&] { return socket()->getReadyState() == MoxWebSocketManager::kStateClosed; }));
    // Comparing the whole list also catches a second dialog or one from another site.
    EXPECT_EQ(dialogs_->networkErrors, (NetworkErrors{{true, 6}}));
    queue()->addCommand(30001, "1", 1);  // would be site 10: dropped while the first dialog waits
    EXPECT_EQ(dialogs_->fatalCount(), 1);
}

TEST_F(MoxWebSocketManagerTest, AConnectionThatNeverOpenedIsNotReportedAsALostChannel) {
    const std::string address = "ws://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/";
    // The call succeeds although nobody listens on the port; the failure arrives later as a change
    // of the ready state.
    ASSERT_TRUE(socket()->startConnect(address.c_str()));
    ASSERT_TRUE(waitFor([&] { return socket()->getReadyState() == MoxWebSocketManager::kStateClosed; }));
    // Its connector reads the ready state and reports it (the start-up's own dialog).
    EXPECT_EQ(dialogs_->fatalCount(), 0);
}

TEST_F(MoxWebSocketManagerTest, ReconnectsAfterTheServerClosedTheChannel) {
    connect();
    server_->closeAll();
    ASSERT_TRUE(waitFor([&] { return socket()->getReadyState() == MoxWebSocketManager::kStateClosed; }));
    // Commands are dropped while a dialog waits, so this must come before the next one is queued.
    director()->resume();  // the player answered
    EXPECT_TRUE(socket()->reConnect());
    waitForOpen(1);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(channel_->batches().size(), 1u);
}

TEST_F(MoxWebSocketManagerTest, ALateCloseOfAnOldSocketKeepsTheCurrentOneAndAnErrorAloneChangesNothing) {
    connect();
    // A socket the manager never held plays the replaced one. The callbacks are called directly
    // with its pointer, which is all that tells it from the current socket.
    engine::WebSocket old;
    socket()->onClose(&old);
    socket()->onError(&old, engine::WebSocket::ErrorCode::CONNECTION_FAILURE);
    EXPECT_EQ(socket()->getReadyState(), 1);
    EXPECT_EQ(dialogs_->fatalCount(), 0);
    queue()->addCommand(30001, "1", 1);
    EXPECT_TRUE(waitForAnswers(1));
}

TEST_F(MoxWebSocketManagerTest, ABatchWithoutAnOpenChannelOpensSite10) {
    queue()->addCommand(30001, "1", 1);
    // No time step or wait is needed: this command is sent at once, unlike the keep-alive, for
    // which the first test steps past the commit time.
    EXPECT_EQ(dialogs_->networkErrors, (NetworkErrors{{true, 10}}));
    EXPECT_TRUE(queue()->getQueue().empty());
    // The batch has left the queue and a reply is awaited even though no channel took it.
    EXPECT_TRUE(queue()->isAwaitingReply());
}

TEST(MoxWebSocketManagerRequestTest, RequestArrays) {
    struct Case {
        std::vector<std::string> queue;
        // The first letter gives the expected type, i for integer and s for string; the rest is
        // the value.
        std::vector<std::string> expected;  // the elements after token and sequence
    };
    // A single entry is split at its first bar, so "60014|a|b" gives command 60014 with the
    // argument "a|b", and a missing bar gives an empty argument. Several entries travel under
    // command 1, each kept whole as a string.
    const Case cases[] = {
        {{"30001|1234"}, {"i30001", "s1234"}},
        {{"2|"}, {"i2", "s"}},
        {{"60014|a|b"}, {"i60014", "sa|b"}},
        {{"99"}, {"i99", "s"}},
        {{"30001|1", "30001|2"}, {"i1", "s30001|1", "s30001|2"}},
    };
    for (const Case& c : cases) {
        mox::MoxASObject* request = MoxWebSocketManager::createRequest(c.queue, 4, "tok");
        // Stops the test on a wrong count, before the indexed reads below could go beyond the
        // children.
        ASSERT_EQ(request->getChildCount(), c.expected.size() + 2);
        EXPECT_STREQ(request->getChildAt(0)->getStringValue(), "tok");
        EXPECT_EQ(request->getChildAt(1)->getIntValue(), 4);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            mox::MoxASObject* element = request->getChildAt(i + 2);
            const std::string& want = c.expected[i];
            if (want[0] == 'i') {
                EXPECT_EQ(element->getType(), mox::kAmfInteger) << want;
                EXPECT_EQ(element->getIntValue(), std::stoi(want.substr(1))) << want;
            } else {
                EXPECT_EQ(element->getType(), mox::kAmfString) << want;
                EXPECT_EQ(element->getStringValue(), want.substr(1)) << want;
            }
        }
    }
    engine::AutoreleasePool::current().drain();
}

}  // namespace
