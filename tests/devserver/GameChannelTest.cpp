/*
 * Drives a GameChannel through a real WebSocket connection to a local GameServer and checks the
 * decoded answers. A request goes out through the client helper with a sequence number; the
 * channel splits it into commands, answers, and the client stores the incoming frame for reply(i)
 * to decode. Nothing arrives unless the main thread is pumped, so a test waits for a frame count
 * before it reads a reply. In the envelopes, "c" holds the command type, "ci" the request's
 * sequence number, "o" the answer and "s" the server time.
 */
#include "devserver/GameChannel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/WebSocket.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "tests/devserver/ChannelClient.h"
#include "tests/devserver/TestStoreKey.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/ScratchFolder.h"

using devserver::GameChannel;
using mox::MoxASObject;

namespace {

using Client = devserver::testing::ChannelClient;

MoxASObject* text(const char* value) {
    return MoxASObject::objectWithString(value);
}
MoxASObject* number(int value) {
    return MoxASObject::objectWithInt(value);
}
// A null node or an absent key gives -999, a value no expectation here uses, so a missing field
// shows up as a failed comparison instead of a null dereference.
int intAt(MoxASObject* node, const char* key) {
    MoxASObject* value = node ? node->valueForKey(key) : nullptr;
    return value ? value->getIntValue() : -999;
}

class GameChannelTest : public ::testing::Test {
protected:
    // The socket opens asynchronously after init, so the setup pumps until the client has seen the
    // open event; a test body can then send at once.
    void SetUp() override {
        ASSERT_TRUE(ws_.init(client_, server_.webSocketUrl()));
        ASSERT_TRUE(testsupport::pumpUntil([&] { return client_.open; }));
    }
    // The socket is closed while its delegate client_ still exists. The drain then releases the
    // value trees left in the main thread's pool, so they do not carry over into the next test.
    void TearDown() override {
        ws_.close();
        engine::AutoreleasePool::current().drain();
    }
    // Waits for at least n frames in total since the connection opened, not for n new ones. A test
    // that sends more later has to pass the running total.
    bool waitForFrames(std::size_t n) {
        return testsupport::pumpUntil([&] { return client_.frames.size() >= n; });
    }

    // Declaration order matters: channel_ is built from server_, and members are destroyed in
    // reverse, so the socket goes before its delegate and the channel before the server.
    devserver::GameServer server_;
    GameChannel channel_{server_, GameChannel::postToMainThread()};
    Client client_;
    engine::WebSocket ws_;
};

TEST_F(GameChannelTest, SplitsSingleCommandsAndBatchesAndAnswersEachWithOneReply) {
    client_.send(ws_, 1, {number(30001), text("5")});
    // A leading 1 marks a batch, and the texts after it are "type|args" pairs: "40001|2,3" becomes
    // type 40001 with the arguments "2,3". The comma stays inside the arguments.
    client_.send(ws_, 2, {number(1), text("30001|1"), text("40001|2,3")});
    ASSERT_TRUE(waitForFrames(2));

    MoxASObject* single = client_.reply(0);
    EXPECT_EQ(intAt(single, "c"), 30001);
    EXPECT_EQ(intAt(single, "ci"), 1);
    ASSERT_NE(single->valueForKey("o"), nullptr);
    EXPECT_EQ(single->valueForKey("o")->getType(), mox::kAmfObject);
    // No server time has been set, so this accepts any clock value above 1e9 rather than an exact
    // one.
    EXPECT_GT(single->valueForKey("s")->getDoubleValue(), 1e9);

    MoxASObject* batch = client_.reply(1);
    EXPECT_EQ(intAt(batch, "c"), 1);
    EXPECT_EQ(intAt(batch, "ci"), 2);
    MoxASObject* subs = batch->valueForKey("o")->valueForKey("seqCommand");
    ASSERT_NE(subs, nullptr);
    ASSERT_EQ(subs->getChildCount(), 2u);
    EXPECT_EQ(intAt(subs->getChildAt(0), "c"), 30001);
    EXPECT_EQ(intAt(subs->getChildAt(1), "c"), 40001);

    // A single command is recorded as a batch too, with isBatch false, which is why two requests
    // give two entries.
    auto batches = channel_.batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[0].isBatch);
    EXPECT_EQ(batches[0].token, "tok");
    EXPECT_TRUE(batches[1].isBatch);
    ASSERT_EQ(batches[1].commands.size(), 2u);
    EXPECT_EQ(batches[1].commands[1].type, 40001);
    EXPECT_EQ(batches[1].commands[1].args, "2,3");
}

TEST_F(GameChannelTest, LogInCommandsAnswerWithTheStoredPlayerRecord) {
    MoxASObject* record = GameChannel::object(1);
    GameChannel::add(record, "accountName", text("stored-farmer"));
    channel_.setPlayerRecord(record);
    client_.send(ws_, 1, {number(1001), text("acc,pw")});
    client_.send(ws_, 2, {number(1002), text("Guest,dev")});
    ASSERT_TRUE(waitForFrames(2));
    for (std::size_t i = 0; i < 2; ++i) {
        MoxASObject* answer = client_.reply(i)->valueForKey("o");
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer->valueForKey("player")->valueForKey("accountName")->getStringValue(),
                     "stored-farmer");
        EXPECT_NE(std::string(answer->valueForKey("sessionToken")->getStringValue()), "");
    }
    // Both log-in types carry the player and a session token, but only 1002 answers with a
    // password.
    EXPECT_EQ(client_.reply(0)->valueForKey("o")->valueForKey("password"), nullptr);
    EXPECT_NE(client_.reply(1)->valueForKey("o")->valueForKey("password"), nullptr);
}

TEST_F(GameChannelTest, PlayerRecordFromAPacketFile) {
    testsupport::ScratchFolder folder;
    std::string path = folder.file("player.amf");
    EXPECT_FALSE(channel_.loadPlayerRecord(path + ".missing"));
    {
        // The inner block closes the stream, so the bytes are written out before loadPlayerRecord
        // opens the same path.
        std::ofstream garbage(path, std::ios::binary);
        garbage << "not a packet";
    }
    EXPECT_FALSE(channel_.loadPlayerRecord(path));
    MoxASObject* record = GameChannel::object(1);
    GameChannel::add(record, "name", text("from-file"));
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget("", 1, record));
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    // The codec encodes the message here; getData and getLength below give the resulting packet,
    // whose single body holds the record.
    codec->inputMessage(message);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(codec->getData()),
                   static_cast<std::streamsize>(codec->getLength()));
    }
    ASSERT_TRUE(channel_.loadPlayerRecord(path));
    // A true result from the load is not enough: logging in shows that the record from the file is
    // the one now being served.
    client_.send(ws_, 1, {number(1001), text("acc,pw")});
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_STREQ(
        client_.reply(0)->valueForKey("o")->valueForKey("player")->valueForKey("name")->getStringValue(),
        "from-file");
}

TEST_F(GameChannelTest, HandlersScriptsErrorsAndServerTime) {
    channel_.setServerTime(1234.5);
    // The handler is called per command, whether it came alone or inside a batch: "x" gives error
    // 64 and "y" gives 5.
    channel_.setHandler(30001, [](const GameChannel::Command& command) {
        return GameChannel::errorObject(command.args == "x" ? 64 : 5, "no");
    });
    // The script sees the whole batch before the normal answer is used. Returning null keeps that
    // normal answer, so sequences 1 and 2 still reach the handler and only 3 is replaced.
    channel_.setReplyScript([](const GameChannel::Batch& batch) -> MoxASObject* {
        if (batch.sequence != 3)
            return nullptr;
        return GameChannel::envelope(30001, nullptr, batch.sequence, 1);  // no "o"
    });
    client_.send(ws_, 1, {number(30001), text("x")});
    client_.send(ws_, 2, {number(1), text("30001|y"), text("2|")});
    client_.send(ws_, 3, {number(30001), text("x")});
    ASSERT_TRUE(waitForFrames(3));

    MoxASObject* error = client_.reply(0)->valueForKey("o");
    EXPECT_EQ(error->getClassName(), GameChannel::kErrorClass);
    EXPECT_EQ(intAt(error, "errorCode"), 64);
    EXPECT_EQ(client_.reply(0)->valueForKey("s")->getDoubleValue(), 1234.5);
    MoxASObject* subs = client_.reply(1)->valueForKey("o")->valueForKey("seqCommand");
    ASSERT_EQ(subs->getChildCount(), 2u);
    // Inside a batch the error's fields sit directly in the sub-answer beside "c", while a single
    // command has them under "o".
    EXPECT_EQ(intAt(subs->getChildAt(0), "errorCode"), 5);
    EXPECT_EQ(intAt(subs->getChildAt(0), "c"), 30001);
    // Type 2 has no handler and empty arguments, yet it keeps its place in the list.
    EXPECT_EQ(intAt(subs->getChildAt(1), "c"), 2);
    EXPECT_EQ(client_.reply(2)->valueForKey("o"), nullptr);

    // The reply script is still installed, but it returns null for sequence 4, so this request
    // shows the default answer.
    channel_.setHandler(30001, {});  // back to the acknowledgement
    client_.send(ws_, 4, {number(30001), text("x")});
    ASSERT_TRUE(waitForFrames(4));
    EXPECT_EQ(client_.reply(3)->valueForKey("o")->getClassName(), "");
}

TEST_F(GameChannelTest, HeldRepliesGoOutOnReleaseAndPushesWaitForThem) {
    channel_.holdReplies(true);
    client_.send(ws_, 1, {number(30001), text("1")});
    // The push must come after the request has been received and held; without this wait it could
    // go out first and the order check would mean nothing.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel_.unanswered() == 1; }));
    channel_.push(81005, GameChannel::object(0));
    // The wait is expected to run out: 100 ms without a frame stands for both the reply and the
    // push being held back.
    EXPECT_FALSE(
        testsupport::pumpUntil([&] { return !client_.frames.empty(); }, std::chrono::milliseconds(100)));
    channel_.releaseReplies();
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(intAt(client_.reply(0), "c"), 30001);
    EXPECT_EQ(intAt(client_.reply(1), "c"), 81005);
    // The push is not counted as an answered batch, so two frames went out but the count is 1.
    EXPECT_EQ(channel_.batchesAnswered(), 1u);
}

// Purchase reports credit the stored player record once per order id and answer with it; a withheld
// report leaves its batch without a reply; a later connection logs in to the credited record.
TEST_F(GameChannelTest, PurchaseReportsCreditTheStoredPlayerOnce) {
    static const devserver::testing::TestStoreKey key;
    // The reports below are made by the same key object, so its public key has to be set before
    // the first one is sent. The pack is worth 100, taking the stored money from 20 to 120.
    channel_.purchases().setPublicKey(key.publicKey());
    channel_.purchases().setPack("farm.gems.100", 100);
    MoxASObject* record = GameChannel::object(2);
    GameChannel::add(record, "accountName", text("buyer"));
    GameChannel::add(record, "money", number(20));
    channel_.setPlayerRecord(record);

    const std::string report = key.report("farm.gems.100", "GPA.1");
    client_.send(ws_, 1, {number(2002), text(report.c_str())});
    // The same report with the same order id, now inside a batch: it is answered like the first,
    // but the money stays at 120 instead of reaching 220.
    client_.send(ws_, 2, {number(1), text(("2002|" + report).c_str()), text("30001|1")});
    ASSERT_TRUE(waitForFrames(2));
    MoxASObject* first = client_.reply(0)->valueForKey("o");
    EXPECT_EQ(intAt(first, "succ"), 1);
    EXPECT_EQ(intAt(first->valueForKey("playerInfo"), "money"), 120);
    MoxASObject* again = client_.reply(1)->valueForKey("o")->valueForKey("seqCommand")->getChildAt(0);
    EXPECT_EQ(intAt(again, "c"), 2002);
    EXPECT_EQ(intAt(again->valueForKey("playerInfo"), "money"), 120);
    EXPECT_EQ(channel_.playerMoney(), 120);

    channel_.purchases().scriptFaults({devserver::StorePurchases::Fault::Withhold});
    client_.send(ws_, 3, {number(2002), text(key.report("farm.gems.100", "GPA.2").c_str())});
    // The repeated report counts as well, so GPA.2 is the third. Waiting for the count proves the
    // report was handled before the silence is checked.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return channel_.purchases().reportCount() == 3; }));
    EXPECT_FALSE(
        testsupport::pumpUntil([&] { return client_.frames.size() > 2; }, std::chrono::milliseconds(100)));

    Client later;
    engine::WebSocket socket;
    ASSERT_TRUE(socket.init(later, server_.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return later.open; }));
    later.send(socket, 1, {number(1001), text("acc,pw")});
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !later.frames.empty(); }));
    // Still 120, so the withheld GPA.2 added nothing to the record.
    EXPECT_EQ(intAt(later.reply(0)->valueForKey("o")->valueForKey("player"), "money"), 120);
    socket.close();
}

TEST_F(GameChannelTest, UnreadableRequestsAreRefused) {
    EXPECT_FALSE(GameChannel::decodeRequest(""));
    EXPECT_FALSE(GameChannel::decodeRequest(std::string(64, '\x13')));
    client_.send(ws_, 1, {number(30001)});  // a single command without its argument
    client_.send(ws_, 2, {number(30001), text("ok")});
    ASSERT_TRUE(waitForFrames(1));
    // The first frame to arrive belongs to sequence 2: the incomplete request got no reply, and
    // the check below shows that it was not recorded as a batch either.
    EXPECT_EQ(intAt(client_.reply(0), "ci"), 2);
    EXPECT_EQ(channel_.batches().size(), 1u);
}

// A standalone server answers on its own io thread: the value trees it makes there go to a pool of
// that thread, never into (or out of) the game's pool on the main thread.
TEST(GameChannelServerThreadTest, AnsweringOnTheServerThreadLeavesTheMainThreadPoolAlone) {
    devserver::GameServer server;
    GameChannel channel(server);  // inline on the server's io thread
    Client client;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(client, server.webSocketUrl()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return client.open; }));
    // Emptying the pool first leaves the new array owned by the main thread's pool alone. Had the
    // server thread drained this pool while answering, the array would no longer be in it.
    engine::AutoreleasePool::current().drain();
    engine::Ref* mine = engine::Array::create();  // the main thread's, until its next drain
    client.send(ws, 1, {number(30001), text("5")});
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !client.frames.empty(); }));
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(mine));
    EXPECT_EQ(intAt(client.reply(0), "c"), 30001);
    ws.close();
    engine::AutoreleasePool::current().drain();
}

}  // namespace
