/*
 * Sends tavern, exploration and building-opening commands to the account rules one at a time and
 * checks the farm stored afterwards. Where a result depends on chance, the client's own model code
 * runs on a second copy of the stored farm, and both copies must end with the same random key. The
 * commands of a test build on one another through the one record held by the channel, so their
 * order is part of what is tested.
 */
#include "devserver/ExploreRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "model/Building.h"
#include "model/EmployInfo.h"
#include "model/ExploreManager.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "net/codec/MoxASObject.h"
#include "state/ActingPlayer.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

// The rich sample farm once adventurer 802 has rested (its rest ends at ...300).
constexpr double kRested = 1700000300;

class ExploreRulesTest : public RulesFixture {
protected:
    ExploreRulesTest() : RulesFixture(kRested) {}

    void SetUp() override {
        RulesFixture::SetUp();
        channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    }

    // True when applied; a refusal answers error 5 and leaves the record byte for byte.
    bool send(int type, const std::string& args) {
        // Copied before the command runs, since the refusal check below compares the record with
        // its state before the command.
        const std::string bytes = channel_.playerRecordBytes();
        mox::MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, type, args});
        // Only a reply of the error class counts as a refusal; a null reply passes as applied.
        const bool refused = reply && reply->getClassName() == GameChannel::kErrorClass;
        if (refused) {
            // EXPECT is used because the fatal ASSERT macros return without a value and would not
            // compile in a function returning bool.
            EXPECT_EQ(reply->valueForKey("errorCode")->getIntValue(), AccountRules::kImpossible);
            EXPECT_EQ(channel_.playerRecordBytes(), bytes) << type << " " << args;
        }
        return !refused;
    }
};

TEST_F(ExploreRulesTest, TheTavernsCommandsAreTheGamesRules) {
    struct Case {
        int type;
        const char* args;
        bool applied;
    };
    // Applied in order on one farm: hire-list positions 0 and 2 are hired, 801 is the helper.
    const Case cases[] = {
        {70002, "0", false},   {70002, "3", false},   {70002, "1", true},   {70002, "x", false},
        {70003, "0", false},   {70003, "2", false},   {70003, "1", true},   {70004, "", true},
        {70004, "1", false},   {70005, "801", false}, {70005, "802", true}, {70005, "802", false},
        {70006, "999", false}, {70007, "801", false},
    };
    // The rows share one record, so a row can change the answer to a later one: 70005 with 802 is
    // applied the first time and refused the second, and 802 is gone from the farm at the end.
    for (const Case& c : cases)
        EXPECT_EQ(send(c.type, c.args), c.applied) << c.type << " " << c.args;
    mox::Player* after = stored();
    EXPECT_EQ(after->employInfo->maxEmployNpcNum, 4);
    EXPECT_EQ(after->employInfo->employNpcIndexInfo, "");  // the paid redraw emptied it
    EXPECT_EQ(after->myPlayerExploreNPC(802), nullptr);
    EXPECT_EQ(after->employInfo->employNpcList->count(), 2u);
}

TEST_F(ExploreRulesTest, AnExplorationRollsAsTheClientRollsAndEndsOnTheServersClock) {
    // The setup steps use ASSERT because the roll compared below makes sense only if the party
    // stands exactly as listed here.
    ASSERT_FALSE(send(70102, "802,113,2"));  // level 2 is not open at the dock
    ASSERT_TRUE(send(70102, "802,113,1"));
    ASSERT_FALSE(send(70103, "113,friend-b"));  // no helper to lend
    ASSERT_FALSE(send(70103, "113"));
    ASSERT_TRUE(send(70103, "113,friend-a"));
    ASSERT_FALSE(send(70103, "113,friend-a"));
    // The client's own draw from the same record.
    engine::RefPtr<mox::Player> client(stored());
    {
        // The client copy was parsed before 70104 is sent, so both sides roll from the same random
        // key; a copy taken later would already contain the server's draw. The inner block ends
        // the acting player's lifetime before the server gets its turn.
        ActingPlayer acting(client.get(), kRested);
        client->myPlayerExploreByCid(1012)->startExplore();
    }
    ASSERT_TRUE(send(70104, "113"));
    mox::Player* server = stored();
    // The key moves on with the draws, so equal keys show that the server consumed the same random
    // sequence, beyond merely reaching the same items.
    EXPECT_EQ(server->randomKey, client->randomKey);
    EXPECT_EQ(server->myPlayerExploreNPC(802)->exporeItems, client->myPlayerExploreNPC(802)->exporeItems);
    EXPECT_EQ(server->myPlayerExploreNPC(802)->exporeResult, client->myPlayerExploreNPC(802)->exporeResult);
    EXPECT_EQ(server->myPlayerExploreByCid(1012)->helperItems,
              client->myPlayerExploreByCid(1012)->helperItems);
    EXPECT_FALSE(send(70105, "113"));  // 7200 s at level 1
    // Moves the clock to exactly the end, 1700000300 + 7200 = 1700007500. The command refused just
    // above is now accepted, so the last second counts as finished.
    channel_.setServerTime(kRested + 7200);
    // Read after the start and before the collection, so that anything paid while preparing stays
    // out of the difference.
    const int gold = stored()->gold;
    ASSERT_TRUE(send(70105, "113"));
    mox::Player* ended = stored();
    EXPECT_EQ(ended->gold, gold + 2 * 200);
    EXPECT_EQ(ended->myPlayerExploreByCid(1012)->exploreNum, 1);
    // The rest of 1800 s follows the run: 1700000300 + 7200 + 1800 = 1700009300. The collection
    // happens at the very second the run ends, so both moments give the same value here.
    EXPECT_EQ(ended->myPlayerExploreNPC(802)->nextExplorTime, static_cast<int>(kRested + 7200 + 1800));
}

// Walks one party from preparation to being emptied without starting it. The repeated 70110 is
// refused once the first has been applied, and 70106 is refused because no run is under way.
TEST_F(ExploreRulesTest, APartyIsPreparedBoostedAndTakenApart) {
    ASSERT_TRUE(send(70102, "802,113,1"));
    ASSERT_TRUE(send(70103, "113,friend-a"));
    EXPECT_TRUE(send(70110, "113"));
    EXPECT_FALSE(send(70110, "113"));
    EXPECT_FALSE(send(70106, "113"));  // not running
    EXPECT_FALSE(send(70108, "113,801"));
    EXPECT_TRUE(send(70108, "113,802"));
    EXPECT_FALSE(send(70104, "113"));  // an empty party
    EXPECT_FALSE(send(70109, "999"));
    // 802 was the only adventurer put in, so taking it out must free it (exploration id 0) and
    // also reset the level chosen by 70102 to 0.
    mox::Player* after = stored();
    EXPECT_EQ(after->myPlayerExploreNPC(802)->exporeId, 0);
    EXPECT_EQ(after->myPlayerExploreByCid(1012)->exploreLevel, 0);
}

// Opening a built tavern or site on the server sets it up as the client's opening does: the first
// slots and hire list (drawn from the same key), or the site's idle exploration.
TEST_F(ExploreRulesTest, OpeningTheTavernOrASiteSetsItUpOnTheServerToo) {
    mox::MoxASObject* record = testsupport::sampleRecord("rich");
    engine::RefPtr<mox::Player> farm(mox::Player::generateByAmf(record, mox::Player::create()));
    for (int oid : {111, 114})
        farm->getBuildByOid(oid)->status = Building::kBuilt;
    // Clears the time of the sample's last hire-list refresh, so that the opening does not start
    // from it.
    farm->employInfo->lastEmployNpcRefreshTime = 0;
    // The edits were made on the parsed player; they reach the record tree, and through it the
    // channel, only by being written back.
    farm->writeAmf(record);
    channel_.setPlayerRecord(record);
    engine::RefPtr<mox::Player> client(stored());
    {
        ActingPlayer acting(client.get(), kRested);
        // The client opens only the tavern, while the server opens the tavern and site 114. The
        // equal keys below therefore also show that opening a site draws nothing from the random
        // key.
        ExploreManager::getInstance()->buildCollectFinish(client->getBuildByOid(111));
    }
    ASSERT_TRUE(send(10007, "111"));
    ASSERT_TRUE(send(10007, "114"));
    mox::Player* server = stored();
    EXPECT_EQ(server->employInfo->maxEmployNpcNum, 2);
    EXPECT_EQ(server->randomKey, client->randomKey);
    ASSERT_EQ(server->employInfo->canEmployNpcList->count(), client->employInfo->canEmployNpcList->count());
    // Exploration 1013 belongs to site 114, as 1012 belongs to site 113 in the tests above.
    PlayerExplore* mine = server->myPlayerExploreByCid(1013);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->status, PlayerExplore::kIdle);
}

}  // namespace
}  // namespace devserver
