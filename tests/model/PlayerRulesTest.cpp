/*
 * Checks the rules a player object applies to its own data: seeded random draws, stocks and
 * capacity, levels, land and obstacles, option bits, operation counts, friends and achievements.
 * Most tests start from a bare host at a given level or from the "rich" sample, change it through
 * the player's methods and read the fields back. Level changes happen when the host is published
 * through GameData, so those tests publish again after changing experience. Time-dependent values
 * rest on the fixture's clock.
 */
#include "model/Player.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "model/ItemConfig.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerOrder.h"
#include "model/PlayerRecord.h"
#include "model/SimplePlayerInfo.h"
#include "tests/model/AmfTree.h"
#include "tests/model/PlayerFixture.h"

using namespace amftree;

namespace {

using amftree::integer;
using amftree::object;

class PlayerRulesTest : public PlayerFixture {};

// The shared draw: the result depends only on the key before it, which then becomes (key x 2 + 1)
// modulo 10,000,000.
struct DrawCase {
    // Needs 64 bits: one of the cases starts from a key above the 32-bit range.
    long long key;
    int a;
    // Upper bound, itself left out when the range rises: 0 to 8 draws 0 to 7.
    int b;
    int value;
    long long nextKey;
};

class SharedDrawTest : public PlayerFixture, public ::testing::WithParamInterface<DrawCase> {};

// The player is freshly created and given nothing but the key, which shows that no other state
// enters the draw.
TEST_P(SharedDrawTest, MatchesTheServer) {
    const DrawCase& c = GetParam();
    mox::Player* player = mox::Player::create();
    player->randomKey = c.key;
    EXPECT_EQ(player->nextRandValue(c.a, c.b), c.value);
    EXPECT_EQ(player->randomKey, c.nextKey);
}

// The odd cases fix the edges. Equal bounds (5, 5) return the bound and leave the key at 5.
// Reversed bounds (10, 4) are accepted and give 15, outside both. Key 9999999 follows itself,
// since 19999999 modulo 10,000,000 is 9999999 again. Key 4294967297 is 2^32 + 1 and draws 41 just
// as key 1 does, yet its next key is taken from the full value: 8589934595 modulo 10,000,000 is
// 9934595.
INSTANTIATE_TEST_SUITE_P(
    GoldenVectors, SharedDrawTest,
    ::testing::Values(DrawCase{0, 0, 100, 38, 1}, DrawCase{1, 0, 100, 41, 3}, DrawCase{3, 0, 100, 48, 7},
                      DrawCase{7, 0, 100, 61, 15}, DrawCase{9999999, 0, 100, 99, 9999999},
                      DrawCase{5, 5, 5, 5, 5}, DrawCase{4242, 0, 1, 0, 8485}, DrawCase{0, 10, 20, 18, 1},
                      DrawCase{1, 10, 4, 15, 3}, DrawCase{4294967297LL, 0, 100, 41, 9934595}),
    [](const auto& info) {
        // The name is built from the case, for example key1_from0_to100. GoogleTest wants these
        // names unique and does not accept a minus sign, so a negative key or bound would need a
        // different spelling.
        const DrawCase& c = info.param;
        return "key" + std::to_string(c.key) + "_from" + std::to_string(c.a) + "_to" + std::to_string(c.b);
    });

TEST_F(PlayerRulesTest, WeightedPickStopsAtTheFirstRunningSumThatReachesTheDraw) {
    mox::Player* player = mox::Player::create();
    // Weights 3, 0, 5 (total 8): draws of 0 to 3 pick 0, 4 to 7 pick 2. Find keys giving those draws.
    struct Pick {
        int draw;
        int index;
    };
    // The running sums are 3, 3 and 8. A draw of 3 is reached by the first sum, a draw of 4 not
    // before the last. Index 1 adds nothing to the sum, so it can never be the first to reach a
    // draw.
    for (Pick pick : {Pick{0, 0}, Pick{3, 0}, Pick{4, 2}, Pick{7, 2}}) {
        long long key = 0;
        // Tries keys from 0 upwards on throwaway players, because drawing changes the key. The
        // first key that yields the wanted draw is then given to the real player, whose pick makes
        // the same 0 to 8 draw.
        for (;; ++key) {
            mox::Player* probe = mox::Player::create();
            probe->randomKey = key;
            if (probe->nextRandValue(0, 8) == pick.draw)
                break;
        }
        player->randomKey = key;
        EXPECT_EQ(player->weightedPick({3, 0, 5}), pick.index) << "draw " << pick.draw;
    }
    // With a total of 0 there is nothing to draw from: index 0 is returned and the key stays, so
    // later draws keep their sequence. An empty list has no index to give and returns -1.
    player->randomKey = 11;
    EXPECT_EQ(player->weightedPick({0, 0}), 0);  // total 0: nothing consumed
    EXPECT_EQ(player->randomKey, 11);
    EXPECT_EQ(player->weightedPick({}), -1);
}

TEST_F(PlayerRulesTest, StocksFollowTheStorageKind) {
    mox::Player* player = bareHost(10);
    // addItems looks at the id to decide where the amount goes: one of three stocks, or the gold,
    // money or experience of the player. getItems follows the same split when reading, and an
    // unknown id such as 424242 reads as 0.
    player->addItems(101, 5, false);  // granary
    player->addItems(301, 2, false);  // warehouse
    player->addItems(901, 1, false);  // other
    player->addItems(1, 30, false);   // gold
    player->addItems(2, 4, false);    // money
    player->addItems(3, 7, false);    // experience
    EXPECT_EQ(player->getFoods(101), 5);
    EXPECT_EQ(player->getGoods(301), 2);
    EXPECT_EQ(player->getOthers(901), 1);
    EXPECT_EQ(player->getItems(101), 5);
    EXPECT_EQ(player->getItems(301), 2);
    EXPECT_EQ(player->getItems(901), 1);
    EXPECT_EQ(player->getItems(1), 30);
    EXPECT_EQ(player->getItems(2), 4);
    EXPECT_EQ(player->getItems(3), 7);
    EXPECT_EQ(player->getItems(424242), 0);
    player->useItems(101, 5, false);
    EXPECT_EQ(player->getFoods(101), 0);
    EXPECT_TRUE(player->foods->hasKey("101"));  // a count reaching 0 stays
    // Having exactly the needed amount is enough: 2 of 2 passes, 3 of 2 fails.
    EXPECT_TRUE(player->checkEnoughForCID(301, 2));
    EXPECT_FALSE(player->checkEnoughForCID(301, 3));
}

// Gains and spends that belong to no building fly from the map point under the screen centre.
TEST_F(PlayerRulesTest, PlacelessGainsAndSpendsFlyFromTheMapUnderTheScreenCentre) {
    // The recorder and the fixed centre have to be in place before the first gain, since the
    // position is read when the fly-in is made.
    RecordingFlyIns* flyIns = recordFlyIns();
    fixMapCentre({1234, 567});
    mox::Player* player = bareHost(10);
    player->addItems(101, 5, true);
    player->useItems(101, 2, true);
    player->addExp(7, true);
    player->addItems(101, 1, false);  // no fly-in asked
    using Shown = std::vector<RecordingFlyIns::FlyIn>;
    // Entries keep the order of the calls. Experience is shown under its item id although it came
    // through addExp, a spend is recorded as a positive amount, and the last addItems leaves no
    // entry.
    EXPECT_EQ(flyIns->gains, (Shown{{101, 5, {1234, 567}}, {ItemConfig::kExperience, 7, {1234, 567}}}));
    EXPECT_EQ(flyIns->spends, (Shown{{101, 2, {1234, 567}}}));
}

TEST_F(PlayerRulesTest, AddingABuildingKindStoresNewBuildings) {
    mox::Player* player = bareHost(10);
    // New buildings take their object ids by counting on from curOid, so 40 gives 41 and 42.
    player->curOid = 40;
    // For a building id the amount is a number of separate Building objects put in the recycled
    // list, not a count in one of the stocks.
    player->addItems(1004, 2, false);  // a kind without construction time
    ASSERT_TRUE(player->recyBuildList);
    ASSERT_EQ(player->myRecyBuildNumByCid(1004), 2);
    auto* first = static_cast<Building*>(player->recyBuildList->objectAtIndex(0));
    auto* second = static_cast<Building*>(player->recyBuildList->objectAtIndex(1));
    EXPECT_EQ(first->gid, 41);
    EXPECT_EQ(second->gid, 42);
    EXPECT_EQ(first->status, Building::kIdle);  // no construction time
    EXPECT_EQ(first->level, 1);
    // This kind does have a construction time, so it is stored as under construction from the
    // current clock time, although it has not been placed on the map.
    player->addItems(10001, 1, false);
    Building* pen = player->myRecyBuildByCid(10001);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->status, Building::kUnderConstruction);
    EXPECT_EQ(pen->createTime, static_cast<int>(kNow));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // An id that no table knows cannot be stored; the player reports it through the out-of-step
    // dialog. The check just before shows that the known kinds did not raise it.
    player->addItems(999999, 1, false);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(PlayerRulesTest, CapacityByStorageKind) {
    mox::Player* player = bareHost(10);
    // Capacity comes from the storage building, so without a granary the maximum is 0 and not even
    // one unit fits.
    EXPECT_EQ(player->foodsMax(), 0);  // no granary yet
    EXPECT_FALSE(player->checkItemsCapacityEnough(101, 1));
    place({{"gid", integer(1)}, {"cid", integer(1001)}, {"level", integer(3)}});
    place({{"gid", integer(2)}, {"cid", integer(1002)}, {"level", integer(1)}});
    // Both foods share one granary: 60 + 30 = 90 of the 100 that level 3 offers, leaving room for
    // exactly 10. The level 1 warehouse holds 45 of 50, leaving 5.
    player->addFoods(101, 60);
    player->addFoods(102, 30);
    player->addGoods(301, 45);
    struct Case {
        int id;
        int n;
        bool enough;
    };
    // Filling the store to the brim is allowed, one more is not. Items of the other kind, gold,
    // money and unknown ids have no limit and pass at a million or at 5.
    for (Case c :
         {Case{101, 10, true}, Case{101, 11, false}, Case{301, 5, true}, Case{301, 6, false},
          Case{901, 1000000, true}, Case{2, 1000000, true}, Case{1, 1000000, true}, Case{424242, 5, true}}) {
        EXPECT_EQ(player->checkItemsCapacityEnough(c.id, c.n), c.enough) << c.id << " x" << c.n;
    }
    EXPECT_EQ(player->foodsCount(), 90);
    EXPECT_EQ(player->foodsMax(), 100);
    EXPECT_EQ(player->goodsMax(), 50);
}

TEST_F(PlayerRulesTest, OneLevelPerPublish) {
    mox::Player* player = bareHost(5);
    player->exp = 3 * 650;
    // Publishing the host applies at most one level. Level 5 costs 650, so 1950 becomes level 6
    // with 1300 left. That would already pay the 900 for level 7, but it takes the next publish to
    // do so, leaving 400. The third publish finds 400 short of 1190 and changes nothing.
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 6);
    EXPECT_EQ(player->exp, 1300);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 7);
    EXPECT_EQ(player->exp, 400);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 7);
    EXPECT_EQ(levels_->levelUps, 2);
    EXPECT_EQ(player->nextLevelNeedExp(), 1190 - 400);
    EXPECT_EQ(GameConfig::hostLevel(), 7);

    // Level 30 is the last row: a million experience neither raises it nor leaves anything needed
    // for a next level. A level outside the table is pulled back to 30 by validExp, which then
    // returns false.
    player->level = 30;
    player->exp = 1000000;
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 30);
    EXPECT_EQ(player->nextLevelNeedExp(), 0);
    player->level = 31;
    EXPECT_FALSE(player->validExp());
    EXPECT_EQ(player->level, 30);
    player->level = -1;  // compared unsigned: taken down to the last row
    EXPECT_FALSE(player->validExp());
    EXPECT_EQ(player->level, 30);
}

TEST_F(PlayerRulesTest, LevelUpIsPostedAndAddExpNeverLevels) {
    mox::Player* player = bareHost(1);
    int posted = 0;
    // Only the address of this variable matters: it identifies the observer when adding and when
    // removing it.
    int observer = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&posted](engine::Ref*) { ++posted; }, "PLAYER_LEVEL_UP", nullptr);
    // Level 2 costs 50, so 60 is enough, yet the level stays at 1 until the host is published;
    // then 10 is left and one notification goes out.
    player->addExp(60, false);
    EXPECT_EQ(player->level, 1);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 2);
    EXPECT_EQ(player->exp, 10);
    EXPECT_EQ(posted, 1);
    // The callback holds a reference to the local counter, so it must be gone from the shared
    // notification centre before the test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(PlayerRulesTest, ObstacleListSkipsCleanedIndicesAndIsBuiltOnce) {
    mox::Player* player = host("rich");  // indices 0 and 3 are cleaned
    player->createObstacleBuild();
    ASSERT_TRUE(player->obstacleList);
    // Two cleaned indices and 7 listed obstacles make 9 in the table. The first entry is therefore
    // index 1, and it carries gid -1 because an obstacle has no object id of its own.
    ASSERT_EQ(player->obstacleList->count(), 7u);
    auto* first = static_cast<Building*>(player->obstacleList->objectAtIndex(0));
    EXPECT_EQ(first->obstacleIndex, 1);
    EXPECT_EQ(first->cid, 2003);
    EXPECT_EQ(first->tx, 77);
    EXPECT_EQ(first->ty, 60);
    EXPECT_EQ(first->gid, -1);
    // Cleaning the same index twice stores it once: the two from the sample plus index 1 make 3.
    player->setIndexClean(1);
    player->setIndexClean(1);
    EXPECT_EQ(player->cleanObstacleInfo->count(), 3u);
    // A list that exists is not built again, so it still has 7 entries although index 1 has been
    // cleaned meanwhile.
    player->createObstacleBuild();
    EXPECT_EQ(player->obstacleList->count(), 7u);
}

TEST_F(PlayerRulesTest, LandExpansion) {
    mox::Player* player = host("rich");  // areas 1 and 2 open
    struct Case {
        engine::Rect rect;
        bool unlocked;
    };
    // Area 1 (50, 40, 15, 6) comes first in the table; area 3 (65, 40, ...), 4 and 7 are locked.
    for (Case c : {Case{{55, 41, 2, 2}, true}, Case{{85, 50, 1, 1}, false}, Case{{10, 10, 2, 2}, true},
                   Case{{48, 42, 4, 1}, true}, Case{{64, 41, 2, 2}, true}, Case{{65, 41, 2, 2}, false}}) {
        EXPECT_EQ(player->checkIsInUnlockArea(c.rect), c.unlocked)
            << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width;
    }
    EXPECT_FALSE(player->checkMapIsExpan(3));
    player->expanMap(3);
    EXPECT_TRUE(player->checkMapIsExpan(3));
    player->expanMap(99);  // no such area
    EXPECT_FALSE(player->checkMapIsExpan(99));
    // The unknown area 99 was not stored: 1, 2 and 3 remain.
    EXPECT_EQ(player->expansionIds->count(), 3u);
}

TEST_F(PlayerRulesTest, SwitchesAndOperationCounts) {
    mox::Player* player = bareHost(3);
    // A set bit here switches a notification off, so bits 7 and 31 are disabled and the clear bits
    // 0 and 6 enabled. Number 40 lies outside the 32 bits and counts as disabled. Bit 7 also
    // decides needSecondConfirm.
    player->notifyOption = (1 << 7) | (1 << 31);
    struct Case {
        int bit;
        bool enabled;
    };
    for (Case c : {Case{0, true}, Case{7, false}, Case{6, true}, Case{31, false}, Case{40, false}})
        EXPECT_EQ(player->isNotifyEnable(c.bit), c.enabled) << c.bit;
    EXPECT_FALSE(player->needSecondConfirm());
    // Here a set bit means bought, the reverse of notifyOption. Image 0 counts as bought without
    // its bit, and a number outside the mask, such as 64, does not.
    player->buyHead = 1 << 2;
    EXPECT_TRUE(player->isImageBuy(0));
    EXPECT_TRUE(player->isImageBuy(2));
    EXPECT_FALSE(player->isImageBuy(3));
    EXPECT_FALSE(player->isImageBuy(64));

    // An operation with a sub-kind is counted under two keys, "12" and "12:2", and 1 + 3 brings
    // both to 4. Sub-kind 0 stands for the operation as a whole and uses the plain key "3",
    // counted once.
    player->addPlayerOptTimes(12, 2);
    player->addPlayerOptTimes(12, 2, 3);
    player->addPlayerOptTimes(3, 0);
    EXPECT_EQ(player->getPlayerOptTimes(12, 2), 4);
    EXPECT_EQ(player->getPlayerOptTimes(12, 0), 4);
    EXPECT_EQ(player->getPlayerOptTimes(3, 0), 1);
    EXPECT_EQ(intIn(player->pRecord->totalRecord.get(), "12:2"), 4);
    EXPECT_EQ(intIn(player->pRecord->totalRecord.get(), "3"), 1);
}

TEST_F(PlayerRulesTest, NewBuildingCountsLiveInTheUserDefault) {
    // The stored text is a list of kind:count pairs. Asking for -1 adds them all up: 0 + 3 + 0 + 1
    // + 0 = 4.
    engine::UserDefault::getInstance()->setStringForKey("NotifyNewBuild", "1:0;2:3;3:0;4:1;5:0");
    mox::Player* player = bareHost(3);
    EXPECT_EQ(player->getNewBuildCount(-1), 4);
    EXPECT_EQ(player->getNewBuildCount(2), 3);
    player->setHasNewBuilding(2, 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("NotifyNewBuild"), "1:0;2:0;3:0;4:1;5:0");
    // The text has no kind 0, so this call adds no entry and the total stays at the 1 of kind 4.
    player->setHasNewBuilding(0, 9);
    EXPECT_EQ(player->getNewBuildCount(-1), 1);
}

TEST_F(PlayerRulesTest, FriendsShopSlotsAndHelpers) {
    mox::Player* player = host("rich");
    PlayerOrder* slot = player->getOrderByIndex(1);
    PlayerOrder* update = PlayerOrder::generateByAmf(object(
        {{"gid", integer(77)}, {"position", integer(1)}, {"status", integer(2)}, {"gold", integer(99)}}));
    // The slot is found by the update's position and changed in place, which is why the pointer
    // fetched earlier sees the new status and gold. The update's gid 77 is not taken over.
    player->changeOrderInfo(update);
    EXPECT_EQ(slot->status, 2);
    EXPECT_EQ(slot->gold, 99);
    EXPECT_EQ(slot->gid, 1);  // the slot keeps its object id and name
    EXPECT_EQ(slot->name, "slot1");
    // Slot numbers start at 1; 0 and numbers past the last slot return null, so callers have to
    // check.
    EXPECT_EQ(player->getOrderByIndex(0), nullptr);
    EXPECT_EQ(player->getOrderByIndex(9), nullptr);

    player->addNeedHelpName("friend-a");
    // A name already listed is not added again, so a single removal clears it.
    player->addNeedHelpName("friend-a");
    EXPECT_EQ(player->needHelpNames.size(), 1u);
    player->removeNeedHelpName("friend-a");
    EXPECT_FALSE(player->playerNeedHelp("friend-a"));

    SimplePlayerInfo* info = SimplePlayerInfo::generateByAmf(object(
        {{"name", amftree::text("friend-a")}, {"level", integer(40)}, {"showName", amftree::text("New")}}));
    // For a friend already known, the values are copied into the existing object. Pointers held
    // elsewhere stay current, and the object passed in is not the one stored.
    player->addSimpleFrindInfo(info);
    SimplePlayerInfo* known = player->getSimpleFriendInfo("friend-a");
    EXPECT_NE(known, info);
    EXPECT_EQ(known->level, 40);
    EXPECT_EQ(known->showName, "New");

    PlayerExploreNPC* resting = player->myPlayerExploreNPC(802);
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->retainCoolTime(), 300);
    // Moves the clock exactly to the end of the rest, at which point the helper can already
    // explore. The remaining times checked below include these 300 s.
    advance(300);
    EXPECT_TRUE(resting->canExploreNow());
    EXPECT_TRUE(player->fireEmployNpc(resting));
    // The first dismissal took the helper off the list, so a second one finds nothing and returns
    // false.
    EXPECT_FALSE(player->fireEmployNpc(resting));
    EXPECT_EQ(player->nextFreeRefreshNpcTimeRetain(), 14400 - 900);
    EXPECT_EQ(player->buyMoneyOfferTimeRetain(), 7200 - 300);
    EXPECT_FLOAT_EQ(player->getPersonlActivityAddFactor(0, 1), 1.0f);
}

}  // namespace

namespace {

class PlayerAchievementTest : public PlayerFixture {};

TEST_F(PlayerAchievementTest, FirstRewardableAchievementInTableOrder) {
    // The search walks the achievements in table order and returns the first whose next unrewarded
    // phase is reached. Marking phases as received therefore moves the answer on: from 1 to 2,
    // again 2 for its second phase, then 5, because 200 harvests fall short of 500.
    mox::Player* player = host("rich");  // achievement 1 rewarded up to phase 1, 320 harvests counted
    EXPECT_EQ(player->getCanRewardArchId(), 1);
    player->addReceiveArch(1, 3);  // every phase of 1 done
    EXPECT_EQ(player->getCanRewardArchId(), 2);
    player->addReceiveArch(2, 1);  // phase 2 of 2 needs 100 wheat harvests: 200 counted
    EXPECT_EQ(player->getCanRewardArchId(), 2);
    player->addReceiveArch(2, 2);                // phase 3 needs 500
    EXPECT_EQ(player->getCanRewardArchId(), 5);  // 12 visitor orders against 5
    // Without a record there are no counts to compare, and 0 means that nothing can be rewarded.
    player->pRecord = nullptr;
    EXPECT_EQ(player->getCanRewardArchId(), 0);
}

}  // namespace
