/*
 * Runs the farm command handlers behind a real WebSocket connection to a local server, with
 * batches written as "type|arguments". The sub-replies give one code per command, and a fresh
 * log-in then shows what the handlers changed in the stored account. Handlers are posted to the
 * main thread, so the test must pump that thread while it waits for a reply. The record, clock and
 * handlers are set before the client connects.
 */
#include "devserver/FarmKindHandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/devserver/ChannelClient.h"
#include "tests/support/MainThreadPump.h"

using devserver::FarmKindRules;
using devserver::GameChannel;
using mox::MoxASObject;

namespace {

// The server clock at the start; expected sowing times are computed from it.
constexpr double kNow = 1700000000;

MoxASObject* number(long long value) {
    return MoxASObject::objectWithInt(value);
}

// A crop of 0 means nothing is planted. The total starts at 1, so a change made by sowing can be
// seen.
MoxASObject* building(int gid, int status, int crop) {
    MoxASObject* record = GameChannel::object(4);
    GameChannel::add(record, "gid", number(gid));
    GameChannel::add(record, "status", number(status));
    GameChannel::add(record, "productCID", number(crop));
    GameChannel::add(record, "productTotal", number(1));
    return record;
}

// An account with a ripe field (10), an empty field (11) and a machine (20); obstacle 1 cleared.
MoxASObject* account() {
    MoxASObject* record = GameChannel::object(4);
    GameChannel::add(record, "uuid", MoxASObject::objectWithString("uuid-own"));
    // The order matters: field() picks buildings by position, so 0 is field 10, 1 is field 11 and
    // 2 is machine 20.
    MoxASObject* list = MoxASObject::objectArrayWithCapacity(3);
    list->getChildren()->addObject(building(10, 4, 101));
    list->getChildren()->addObject(building(11, 2, 0));
    list->getChildren()->addObject(building(20, 2, 0));
    GameChannel::add(record, "buildList", list);
    MoxASObject* cleared = MoxASObject::objectArrayWithCapacity(1);
    cleared->getChildren()->addObject(number(1));
    GameChannel::add(record, "cleanObstacleInfo", cleared);
    return record;
}

// A missing node or key gives -999, which matches no status, crop or error code expected here, so
// the comparison fails instead of a null pointer being followed.
int intAt(MoxASObject* node, const char* key) {
    MoxASObject* value = node ? node->valueForKey(key) : nullptr;
    return value ? value->getIntValue() : -999;
}

class FarmKindHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        channel_.setPlayerRecord(account());
        channel_.setServerTime(kNow);
        FarmKindRules rules;
        // The count is an exclusive upper bound for obstacle ids: with 9, id 9 is already refused.
        rules.obstacleCount = 9;
        // Only crop 102 has a growing time. Harvesting crop 101 works without one; finishing 102
        // at once needs its 300 s.
        rules.growSeconds = {{102, 300}};
        devserver::installFarmKindHandlers(channel_, rules);
        ASSERT_TRUE(ws_.init(client_, server_.webSocketUrl()));
        // The connection opens asynchronously, so init succeeding is not enough; sending waits
        // until the client has seen it open.
        ASSERT_TRUE(testsupport::pumpUntil([&] { return client_.open; }));
    }
    void TearDown() override {
        // The socket is closed while the client, channel and server still exist, and the pool is
        // drained after it to release the message objects made by the test.
        ws_.close();
        engine::AutoreleasePool::current().drain();
    }

    // Sends the commands as one batch; the error code of each sub-reply (0 for an acknowledgement).
    std::vector<int> exchange(const std::vector<std::string>& commands) {
        std::vector<MoxASObject*> tail{number(1)};
        for (const std::string& command : commands)
            tail.push_back(MoxASObject::objectWithString(command.c_str()));
        // The number of frames before sending is also the index of the next frame to arrive, which
        // is how the reply is found after the wait.
        const std::size_t before = client_.frames.size();
        client_.send(ws_, ++sequence_, tail);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return client_.frames.size() > before; }));
        std::vector<int> codes;
        // Without a seqCommand list the result stays empty, so a comparison with expected codes
        // fails.
        MoxASObject* subs = client_.reply(before)->valueForKey("o")->valueForKey("seqCommand");
        for (std::size_t i = 0; subs && i < subs->getChildCount(); ++i) {
            MoxASObject* sub = subs->getChildAt(i);
            // An error without a readable code shows up as -999 and cannot be mistaken for the 0
            // of an acknowledgement.
            codes.push_back(sub->getClassName() == GameChannel::kErrorClass ? intAt(sub, "errorCode") : 0);
        }
        return codes;
    }

    // The account as the next log-in answers it.
    MoxASObject* logIn() {
        const std::size_t before = client_.frames.size();
        client_.send(ws_, ++sequence_, {number(1001), MoxASObject::objectWithString("uuid-own,pw")});
        EXPECT_TRUE(testsupport::pumpUntil([&] { return client_.frames.size() > before; }));
        return client_.reply(before)->valueForKey("o")->valueForKey("player");
    }
    static MoxASObject* field(MoxASObject* player, std::size_t index) {
        return player->valueForKey("buildList")->getChildAt(index);
    }

    // Members are built in this order and destroyed in reverse: the channel takes the server in
    // its constructor, so the server must come first and outlive it.
    devserver::GameServer server_;
    GameChannel channel_{server_, GameChannel::postToMainThread()};
    devserver::testing::ChannelClient client_;
    engine::WebSocket ws_;
    int sequence_ = 0;
};

TEST_F(FarmKindHandlersTest, UnknownObjectsAndObstaclesAnswerErrorFive) {
    constexpr int kUnknown = FarmKindRules::kUnknownObject;
    // A refused command does not stop its batch: 50002 for field 10 is still acknowledged after
    // three refusals. Arguments that are empty or not a number get the same code as an unknown id.
    EXPECT_EQ(exchange({"40000|20,401", "40001|99", "30001|x", "50003|", "50002|10", "50005|12"}),
              (std::vector<int>{0, kUnknown, kUnknown, kUnknown, 0, kUnknown}));
    // Obstacles: one still standing, one cleared already, one beyond the list, a negative one.
    EXPECT_EQ(exchange({"10006|2", "10006|1", "10006|9", "10006|-1", "10006|2"}),
              (std::vector<int>{0, kUnknown, kUnknown, kUnknown, kUnknown}));
    // A visitor's help: a tree of the stored account is checked, another farm's cannot be.
    EXPECT_EQ(exchange({"50004|10,uuid-own", "50004|77,uuid-own", "50004|77,uuid-friend"}),
              (std::vector<int>{0, kUnknown, 0}));
}

TEST_F(FarmKindHandlersTest, CropCommandsKeepTheStoredRecordInStep) {
    // Harvesting takes field 10 from status 4 back to 2 with no crop, and sowing takes field 11
    // from 2 to 3 with crop 102.
    EXPECT_EQ(exchange({"30001|10", "30000|11,102"}), (std::vector<int>{0, 0}));
    MoxASObject* player = logIn();
    EXPECT_EQ(intAt(field(player, 0), "status"), 2);
    EXPECT_EQ(intAt(field(player, 0), "productCID"), 0);
    EXPECT_EQ(intAt(field(player, 1), "status"), 3);
    EXPECT_EQ(intAt(field(player, 1), "productCID"), 102);
    // The sowing time is the server's clock, as the command carries only the field and the crop.
    EXPECT_EQ(field(player, 1)->valueForKey("productTime")->getDoubleValue(), kNow);
    EXPECT_EQ(intAt(field(player, 1), "productTotal"), 2);
    // Finished at once: sown as long ago as the crop grows, ripe.
    channel_.setServerTime(kNow + 10);
    EXPECT_EQ(exchange({"30002|11", "10006|4"}), (std::vector<int>{0, 0}));
    // The account is fetched again because the earlier answer shows the farm before these two
    // commands.
    player = logIn();
    EXPECT_EQ(intAt(field(player, 1), "status"), 4);
    // The sowing time is moved back by the full growing time: 1700000010 - 300 = 1699999710.
    EXPECT_EQ(field(player, 1)->valueForKey("productTime")->getDoubleValue(), kNow + 10 - 300);
    MoxASObject* cleared = player->valueForKey("cleanObstacleInfo");
    // Obstacle 4 is appended behind the 1 already there. The size is asserted first because the
    // next line reads the second entry.
    ASSERT_EQ(cleared->getChildCount(), 2u);
    EXPECT_EQ(cleared->getChildAt(1)->getIntValue(), 4);
    // The machine's record is only checked.
    EXPECT_EQ(intAt(field(player, 2), "status"), 2);
}

}  // namespace
