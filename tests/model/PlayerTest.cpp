#include "model/Player.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/EmployInfo.h"
#include "model/ExploreConfig.h"
#include "model/GameError.h"
#include "model/GuildInfo.h"
#include "model/ItemConfig.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/NpcConfig.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/PlayerRecord.h"
#include "model/Reward.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemActivity.h"
#include "model/SystemOrder.h"
#include "model/SystemOrderConfig.h"
#include "state/ScreenSeams.h"
#include "tests/model/AmfTree.h"
#include "tests/model/PlayerFixture.h"

using namespace amftree;

namespace {

class PlayerLoadTest : public PlayerFixture {};

TEST_F(PlayerLoadTest, NewPlayerHasWhatTheFirstTutorialExpects) {
    mox::Player* player = host("new");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->uuid, "uuid-new-0001");
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(player->gold, 500);
    // The castle, granary and warehouse wait for their renovation; the coop's gift box is unopened.
    for (int cid : {1000, 1001, 1002}) {
        ASSERT_NE(player->getBuildByCid(cid), nullptr) << cid;
        EXPECT_EQ(player->getBuildByCid(cid)->status, Building::kNeedsRepair) << cid;
    }
    Building* pen = player->getBuildByCid(10001);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->status, Building::kBuilt);
    EXPECT_TRUE(!pen->aniList || pen->aniList->count() == 0u);
    int ripe = 0;
    for (engine::Ref* value : player->buildList->snapshot()) {
        auto* b = static_cast<Building*>(value);
        ripe += (b->cid == 10000 && b->status == Building::kRipe && b->productCID == 101) ? 1 : 0;
    }
    EXPECT_EQ(ripe, 6);
    ASSERT_TRUE(player->sysNpcOrderList);
    auto* order = static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0));
    EXPECT_EQ(order->cid, 1);
    EXPECT_EQ(order->type, 2);
    EXPECT_EQ(order->needItems, "101:2");
    EXPECT_EQ(player->getFoods(101), 4);
}

TEST_F(PlayerLoadTest, RichPlayerFillsEveryRecord) {
    mox::Player* player = host("rich");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level, 18);
    EXPECT_EQ(player->randomKey, 4242);
    EXPECT_EQ(player->createTime, kNow - 30 * 86400);
    EXPECT_EQ(player->lastLogin, static_cast<long long>(kNow - 3600));
    EXPECT_EQ(player->getGoods(301), 5);
    EXPECT_EQ(player->getOthers(110010), 2);
    ASSERT_TRUE(player->recyBuildList);
    EXPECT_EQ(player->recyBuildList->count(), 2u);
    EXPECT_EQ(player->sysOrderList->count(), 2u);
    EXPECT_EQ(player->sysNpcOrderList->count(), 3u);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30002"), 5);

    Building* mill = player->getBuildByCid(10009);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->productCID, 301);
    EXPECT_EQ(mill->waitProductList->count(), 2u);
    EXPECT_EQ(mill->productList->count(), 1u);
    Building* kennel = player->getBuildByCid(10004);
    ASSERT_NE(kennel, nullptr);
    EXPECT_EQ(static_cast<Animal*>(kennel->aniList->objectAtIndex(2))->status, Animal::kReady);

    auto* explore = player->myPlayerExploreByCid(1011);
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(explore->helpers, "friend-a:30101:2");
    EXPECT_EQ(explore->npcList->count(), 1u);
    ASSERT_TRUE(player->mySteryBox);
    EXPECT_EQ(player->mySteryBox->openTime1, 3);
    ASSERT_TRUE(player->myTurntable);
    EXPECT_EQ(player->myTurntable->items, "1:100;101:5;301:2");
    ASSERT_TRUE(player->orderInfo);
    EXPECT_EQ(player->orderInfo->orderSellGold, 900);
    EXPECT_EQ(player->getPlayerOptTimes(1, 101), 200);
    EXPECT_EQ(player->pRecord->getOptTimesByMax("1"), 40);
    EXPECT_TRUE(player->checkMapIsExpan(2));
    EXPECT_TRUE(player->isIndexClean(3));
    ASSERT_NE(player->getOrderByIndex(2), nullptr);
    EXPECT_EQ(player->getOrderByIndex(2)->buyShowName, "Bee Farm");
    EXPECT_TRUE(player->checkHasOrderSelled());
    EXPECT_EQ(player->getHasNewFriendAddReq(), 1);
    EXPECT_EQ(intIn(player->friendInfo->flags.get(), "friend-b"), 3);
    ASSERT_NE(player->getSimpleFriendInfo("friend-a"), nullptr);
    EXPECT_EQ(player->getSimpleFriendInfo("friend-a")->npcId, 30101);
    ASSERT_TRUE(player->dailyInfo);
    EXPECT_EQ(player->dailyInfo->loadTime, static_cast<int>(kNow));
    EXPECT_EQ(player->dailyInfo->visitFriends->count(), 1u);
    ASSERT_TRUE(player->curActivity);
    EXPECT_EQ(player->curActivity->gid, "act-7");
    EXPECT_TRUE(player->isActivityRunning());
    EXPECT_EQ(player->lastActivity->myPhase, 2);
    ASSERT_TRUE(player->guildInfo);
    EXPECT_EQ(player->guildInfo->guildName, "");
    ASSERT_TRUE(player->employInfo);
    EXPECT_EQ(player->employInfo->employNpcList->count(), 2u);
    EXPECT_EQ(player->myPlayerHelperExploreNPC()->gid, 801);
    EXPECT_EQ(player->getCanExploreNpcList()->count(), 1u);  // 802 is still resting
    EXPECT_TRUE(player->isAlreadyEmploy(2));
    EXPECT_FALSE(player->isAlreadyEmploy(1));
    EXPECT_TRUE(player->canEmployMore());       // two of three slots
    EXPECT_FALSE(player->needSecondConfirm());  // bit 7 of notifyOption is set
}

TEST_F(PlayerLoadTest, PartialRecordChangesOnlyWhatItCarries) {
    mox::Player* player = host("rich");
    engine::Array* buildings = player->buildList.get();
    std::size_t count = buildings->count();
    mox::Player* same = mox::Player::generateByAmf(
        object({{"uuid", text("uuid-rich-0002")}, {"gold", integer(7)}, {"exp", integer(9)}}));
    EXPECT_EQ(same, player);
    EXPECT_EQ(player->gold, 7);
    EXPECT_EQ(player->exp, 9);
    EXPECT_EQ(player->money, 340);
    EXPECT_EQ(player->level, 18);
    EXPECT_EQ(player->buildList.get(), buildings);
    EXPECT_EQ(player->buildList->count(), count);
    EXPECT_EQ(player->name, "farmer-rich");
}

TEST_F(PlayerLoadTest, OtherUuidOrNoUuidNeverTouchesTheHost) {
    mox::Player* player = host("rich");
    mox::Player* visited = mox::Player::generateByAmf(sampleRecord("new"));
    ASSERT_NE(visited, nullptr);
    EXPECT_NE(visited, player);
    EXPECT_EQ(player->gold, 25000);
    GameData::getInstance()->setVisitedPlayer(visited);
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer(), visited);
    EXPECT_TRUE(GameData::getInstance()->isInVisit());

    mox::Player* anonymous = mox::Player::generateByAmf(object({{"gold", integer(1)}}));
    EXPECT_NE(anonymous, player);
    EXPECT_EQ(player->gold, 25000);
    EXPECT_EQ(mox::Player::generateByAmf(object({{"gold", integer(2)}}), player), player);
    EXPECT_EQ(player->gold, 2);
    EXPECT_EQ(mox::Player::generateByAmf(nullptr), nullptr);
    EXPECT_EQ(mox::Player::generateByAmf(null()), nullptr);
}

TEST_F(PlayerLoadTest, FriendMapIsReplacedOnlyWhenNotEmpty) {
    mox::Player* player = host("rich");
    mox::Player::generateByAmf(object({{"uuid", text("uuid-rich-0002")}, {"simpleFriendMap", object({})}}));
    EXPECT_NE(player->getSimpleFriendInfo("friend-a"), nullptr);
    mox::Player::generateByAmf(
        object({{"uuid", text("uuid-rich-0002")},
                {"simpleFriendMap",
                 object({{"friend-z", object({{"name", text("friend-z")}, {"level", integer(3)}})}})}}));
    EXPECT_EQ(player->getSimpleFriendInfo("friend-a"), nullptr);
    ASSERT_NE(player->getSimpleFriendInfo("friend-z"), nullptr);
    EXPECT_EQ(player->getSimpleFriendInfo("friend-z")->level, 3);
}

TEST_F(PlayerLoadTest, ValuesOfEveryKindConvert) {
    mox::Player* player = mox::Player::generateByAmf(object({
        {"gold", text("42")},
        {"money", number(12.9)},
        {"level", boolean(true)},
        {"exp", null()},
        {"randomKey", integer(-5)},
        {"createTime", integer(7)},
        {"goods", object({{"301", integer(3)}})},
        {"buildList", array({null(), object({{"gid", integer(5)}, {"cid", integer(10000)}})})},
        {"mySteryBox", null()},
    }));
    EXPECT_EQ(player->gold, 42);
    EXPECT_EQ(player->money, 12);
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(player->exp, 0);
    EXPECT_EQ(player->randomKey, -5);
    EXPECT_EQ(player->createTime, 7.0);
    EXPECT_EQ(player->getGoods(301), 3);
    ASSERT_TRUE(player->buildList);
    EXPECT_EQ(player->buildList->count(), 1u);  // the null child is skipped
    EXPECT_FALSE(player->mySteryBox);
}

TEST_F(PlayerLoadTest, TreeTextsSetHelpAndStatus) {
    mox::Player* player = mox::Player::generateByAmf(object({
        {"buildList",
         array({object({{"gid", integer(1)},
                        {"cid", integer(10020)},
                        {"status", integer(3)},
                        {"helperName", text("old")},
                        {"helpTime", integer(5)}}),
                object({{"gid", integer(2)}, {"cid", integer(10020)}, {"status", integer(5)}}),
                object({{"gid", integer(3)}, {"cid", integer(10020)}, {"status", integer(5)}})})},
        {"treeNeedHelpIDS", text("1")},
        {"treeHelpInfos", text("2:friend-a:100.5:0;3:friend-b:7:1;3:bad:1;99:ghost:1:0")},
    }));
    player->handlerTreeInfo();
    Building* waiting = player->getBuildByOid(1);
    EXPECT_EQ(waiting->status, Building::kWaitingForHelp);
    EXPECT_EQ(waiting->helperName, "");
    EXPECT_EQ(waiting->helpTime, 0);
    Building* helped = player->getBuildByOid(2);
    EXPECT_EQ(helped->status, Building::kHelped);
    EXPECT_EQ(helped->helperName, "friend-a");
    EXPECT_DOUBLE_EQ(helped->helpTime, 100.5);
    Building* flagged = player->getBuildByOid(3);
    EXPECT_EQ(flagged->status, 5);  // flag 1 keeps the status; the three-field entry is skipped
    EXPECT_EQ(flagged->helperName, "friend-b");
}

TEST_F(PlayerLoadTest, ListsAreSortedByObjectId) {
    mox::Player* player = mox::Player::generateByAmf(object({
        {"buildList", array({object({{"gid", integer(9)}}), object({{"gid", integer(2)}}),
                             object({{"gid", integer(5)}})})},
        {"sysNpcOrderList", array({object({{"gid", integer(4)}}), object({{"gid", integer(1)}})})},
    }));
    player->handlerBuldingInfo();
    EXPECT_EQ(static_cast<Building*>(player->buildList->objectAtIndex(0))->gid, 2);
    EXPECT_EQ(static_cast<Building*>(player->buildList->objectAtIndex(2))->gid, 9);
    EXPECT_EQ(static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0))->gid, 1);
}

TEST_F(PlayerLoadTest, ErrorAndRewardRecords) {
    mox::GameError* error = mox::GameError::generateByAmf(
        object({{"errorCode", integer(-1)}, {"errorMessage", text("down")}}, mox::GameError::kClassName));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode, -1);
    EXPECT_EQ(error->errorMessage, "down");
    Reward* reward =
        Reward::generateByAmf(object({{"rewardKey", text("k1")}, {"endTime", text("1700000123")}}));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->endTime, 1700000123LL);
    EXPECT_EQ(Reward::generateByAmf(null()), nullptr);
}

// The shared draw: the result depends only on the key before it, which then becomes (key x 2 + 1)
// modulo 10,000,000.
struct DrawCase {
    long long key;
    int a;
    int b;
    int value;
    long long nextKey;
};

class SharedDrawTest : public PlayerFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SharedDrawTest, MatchesTheServer) {
    const DrawCase& c = GetParam();
    mox::Player* player = mox::Player::create();
    player->randomKey = c.key;
    EXPECT_EQ(player->nextRandValue(c.a, c.b), c.value);
    EXPECT_EQ(player->randomKey, c.nextKey);
}

INSTANTIATE_TEST_SUITE_P(GoldenVectors, SharedDrawTest,
                         ::testing::Values(DrawCase{0, 0, 100, 38, 1}, DrawCase{1, 0, 100, 41, 3},
                                           DrawCase{3, 0, 100, 48, 7}, DrawCase{7, 0, 100, 61, 15},
                                           DrawCase{9999999, 0, 100, 99, 9999999}, DrawCase{5, 5, 5, 5, 5},
                                           DrawCase{4242, 0, 1, 0, 8485}, DrawCase{0, 10, 20, 18, 1},
                                           DrawCase{1, 10, 4, 15, 3},
                                           DrawCase{4294967297LL, 0, 100, 41, 9934595}));

TEST_F(PlayerLoadTest, WeightedPickStopsAtTheFirstRunningSumThatReachesTheDraw) {
    mox::Player* player = mox::Player::create();
    // Weights 3, 0, 5 (total 8): draws of 0 to 3 pick 0, 4 to 7 pick 2. Find keys giving those draws.
    struct Pick {
        int draw;
        int index;
    };
    for (Pick pick : {Pick{0, 0}, Pick{3, 0}, Pick{4, 2}, Pick{7, 2}}) {
        long long key = 0;
        for (;; ++key) {
            mox::Player* probe = mox::Player::create();
            probe->randomKey = key;
            if (probe->nextRandValue(0, 8) == pick.draw)
                break;
        }
        player->randomKey = key;
        EXPECT_EQ(player->weightedPick({3, 0, 5}), pick.index) << "draw " << pick.draw;
    }
    player->randomKey = 11;
    EXPECT_EQ(player->weightedPick({0, 0}), 0);  // total 0: nothing consumed
    EXPECT_EQ(player->randomKey, 11);
    EXPECT_EQ(player->weightedPick({}), -1);
}

}  // namespace

namespace {

using amftree::integer;
using amftree::object;

class PlayerRulesTest : public PlayerFixture {};

TEST_F(PlayerRulesTest, StocksFollowTheStorageKind) {
    mox::Player* player = bareHost(10);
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
    EXPECT_TRUE(player->checkEnoughForCID(301, 2));
    EXPECT_FALSE(player->checkEnoughForCID(301, 3));
}

// Where the fly-ins of gains and spends that belong to no building start.
class FlyInRecorder : public GameViewSeam {
public:
    std::vector<std::pair<int, engine::Point>> gains, spends;
    void showGetItem(int id, int, const engine::Point& from) override { gains.emplace_back(id, from); }
    void showDropItem(int id, int, const engine::Point& at) override { spends.emplace_back(id, at); }
};
class FixedMapCentre : public GameMapUtilSeam {
public:
    engine::Point getMapPositionInScreenCenter() const override { return {1234, 567}; }
};

TEST_F(PlayerRulesTest, PlacelessGainsAndSpendsFlyFromTheMapUnderTheScreenCentre) {
    auto* flyIns = new FlyInRecorder();
    GameViewSeam::replaceImplementation(flyIns);
    GameMapUtilSeam::replaceImplementation(new FixedMapCentre());
    mox::Player* player = bareHost(10);
    player->addItems(101, 5, true);
    player->useItems(101, 2, true);
    player->addExp(7, true);
    player->addItems(101, 1, false);  // no fly-in asked
    const engine::Point centre{1234, 567};
    using Shown = std::vector<std::pair<int, engine::Point>>;
    EXPECT_EQ(flyIns->gains, (Shown{{101, centre}, {ItemConfig::kExperience, centre}}));
    EXPECT_EQ(flyIns->spends, (Shown{{101, centre}}));
}

TEST_F(PlayerRulesTest, AddingABuildingKindStoresNewBuildings) {
    mox::Player* player = bareHost(10);
    player->curOid = 40;
    player->addItems(1001, 2, false);
    ASSERT_TRUE(player->recyBuildList);
    ASSERT_EQ(player->myRecyBuildNumByCid(1001), 2);
    auto* first = static_cast<Building*>(player->recyBuildList->objectAtIndex(0));
    auto* second = static_cast<Building*>(player->recyBuildList->objectAtIndex(1));
    EXPECT_EQ(first->gid, 41);
    EXPECT_EQ(second->gid, 42);
    EXPECT_EQ(first->status, Building::kIdle);  // no construction time
    EXPECT_EQ(first->level, 1);
    player->addItems(10001, 1, false);
    Building* pen = player->myRecyBuildByCid(10001);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->status, Building::kUnderConstruction);
    EXPECT_EQ(pen->createTime, static_cast<int>(kNow));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    player->addItems(999999, 1, false);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(PlayerRulesTest, CapacityByStorageKind) {
    mox::Player* player = bareHost(10);
    EXPECT_EQ(player->foodsMax(), 0);  // no granary yet
    EXPECT_FALSE(player->checkItemsCapacityEnough(101, 1));
    place({{"gid", integer(1)}, {"cid", integer(1001)}, {"level", integer(3)}});
    place({{"gid", integer(2)}, {"cid", integer(1002)}, {"level", integer(1)}});
    player->addFoods(101, 60);
    player->addFoods(102, 30);
    player->addGoods(301, 45);
    struct Case {
        int id;
        int n;
        bool enough;
    };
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
    int observer = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&posted](engine::Ref*) { ++posted; }, "PLAYER_LEVEL_UP", nullptr);
    player->addExp(60, false);
    EXPECT_EQ(player->level, 1);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 2);
    EXPECT_EQ(player->exp, 10);
    EXPECT_EQ(posted, 1);
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(PlayerRulesTest, ObstacleListSkipsCleanedIndicesAndIsBuiltOnce) {
    mox::Player* player = host("rich");  // indices 0 and 3 are cleaned
    player->createObstacleBuild();
    ASSERT_TRUE(player->obstacleList);
    ASSERT_EQ(player->obstacleList->count(), 7u);
    auto* first = static_cast<Building*>(player->obstacleList->objectAtIndex(0));
    EXPECT_EQ(first->obstacleIndex, 1);
    EXPECT_EQ(first->cid, 2003);
    EXPECT_EQ(first->tx, 77);
    EXPECT_EQ(first->ty, 60);
    EXPECT_EQ(first->gid, -1);
    player->setIndexClean(1);
    player->setIndexClean(1);
    EXPECT_EQ(player->cleanObstacleInfo->count(), 3u);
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
    EXPECT_EQ(player->expansionIds->count(), 3u);
}

TEST_F(PlayerRulesTest, SwitchesAndOperationCounts) {
    mox::Player* player = bareHost(3);
    player->notifyOption = (1 << 7) | (1 << 31);
    struct Case {
        int bit;
        bool enabled;
    };
    for (Case c : {Case{0, true}, Case{7, false}, Case{6, true}, Case{31, false}, Case{40, false}})
        EXPECT_EQ(player->isNotifyEnable(c.bit), c.enabled) << c.bit;
    EXPECT_FALSE(player->needSecondConfirm());
    player->buyHead = 1 << 2;
    EXPECT_TRUE(player->isImageBuy(0));
    EXPECT_TRUE(player->isImageBuy(2));
    EXPECT_FALSE(player->isImageBuy(3));
    EXPECT_FALSE(player->isImageBuy(64));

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
    engine::UserDefault::getInstance()->setStringForKey("NotifyNewBuild", "1:0;2:3;3:0;4:1;5:0");
    mox::Player* player = bareHost(3);
    EXPECT_EQ(player->getNewBuildCount(-1), 4);
    EXPECT_EQ(player->getNewBuildCount(2), 3);
    player->setHasNewBuilding(2, 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("NotifyNewBuild"), "1:0;2:0;3:0;4:1;5:0");
    player->setHasNewBuilding(0, 9);
    EXPECT_EQ(player->getNewBuildCount(-1), 1);
}

TEST_F(PlayerRulesTest, FriendsShopSlotsAndHelpers) {
    mox::Player* player = host("rich");
    PlayerOrder* slot = player->getOrderByIndex(1);
    PlayerOrder* update = PlayerOrder::generateByAmf(object(
        {{"gid", integer(77)}, {"position", integer(1)}, {"status", integer(2)}, {"gold", integer(99)}}));
    player->changeOrderInfo(update);
    EXPECT_EQ(slot->status, 2);
    EXPECT_EQ(slot->gold, 99);
    EXPECT_EQ(slot->gid, 1);  // the slot keeps its object id and name
    EXPECT_EQ(slot->name, "slot1");
    EXPECT_EQ(player->getOrderByIndex(0), nullptr);
    EXPECT_EQ(player->getOrderByIndex(9), nullptr);

    player->addNeedHelpName("friend-a");
    player->addNeedHelpName("friend-a");
    EXPECT_EQ(player->needHelpNames.size(), 1u);
    player->removeNeedHelpName("friend-a");
    EXPECT_FALSE(player->playerNeedHelp("friend-a"));

    SimplePlayerInfo* info = SimplePlayerInfo::generateByAmf(object(
        {{"name", amftree::text("friend-a")}, {"level", integer(40)}, {"showName", amftree::text("New")}}));
    player->addSimpleFrindInfo(info);
    SimplePlayerInfo* known = player->getSimpleFriendInfo("friend-a");
    EXPECT_NE(known, info);
    EXPECT_EQ(known->level, 40);
    EXPECT_EQ(known->showName, "New");

    PlayerExploreNPC* resting = player->myPlayerExploreNPC(802);
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->retainCoolTime(), 300);
    advance(300);
    EXPECT_TRUE(resting->canExploreNow());
    EXPECT_TRUE(player->fireEmployNpc(resting));
    EXPECT_FALSE(player->fireEmployNpc(resting));
    EXPECT_EQ(player->nextFreeRefreshNpcTimeRetain(), 14400 - 900);
    EXPECT_EQ(player->buyMoneyOfferTimeRetain(), 7200 - 300);
    EXPECT_FLOAT_EQ(player->getPersonlActivityAddFactor(0, 1), 1.0f);
}

}  // namespace

namespace {

class PlayerAchievementTest : public PlayerFixture {};

TEST_F(PlayerAchievementTest, FirstRewardableAchievementInTableOrder) {
    mox::Player* player = host("rich");  // achievement 1 rewarded up to phase 1, 320 harvests counted
    EXPECT_EQ(player->getCanRewardArchId(), 1);
    player->addReceiveArch(1, 3);  // every phase of 1 done
    EXPECT_EQ(player->getCanRewardArchId(), 2);
    player->addReceiveArch(2, 1);  // phase 2 of 2 needs 100 wheat harvests: 200 counted
    EXPECT_EQ(player->getCanRewardArchId(), 2);
    player->addReceiveArch(2, 2);                // phase 3 needs 500
    EXPECT_EQ(player->getCanRewardArchId(), 5);  // 12 visitor orders against 5
    player->pRecord = nullptr;
    EXPECT_EQ(player->getCanRewardArchId(), 0);
}

}  // namespace

namespace {

class SamplePlayersTest : public PlayerFixture, public ::testing::WithParamInterface<const char*> {};

// Every id a sample player names is a row of the sample tables.
TEST_P(SamplePlayersTest, NameOnlyRowsOfTheSampleTables) {
    mox::Player* player = mox::Player::generateByAmf(sampleRecord(GetParam()));
    ASSERT_NE(player, nullptr);
    for (engine::Array* list : {player->buildList.get(), player->recyBuildList.get()}) {
        for (engine::Ref* value : list ? list->snapshot() : std::vector<engine::Ref*>{}) {
            auto* building = static_cast<Building*>(value);
            EXPECT_NE(building->getConfig(), nullptr) << "building kind " << building->cid;
            if (building->productCID > 0) {
                EXPECT_NE(GameConfig::getRow<ItemConfig>(building->productCID), nullptr)
                    << building->productCID;
            }
            for (engine::Ref* a :
                 building->aniList ? building->aniList->snapshot() : std::vector<engine::Ref*>{})
                EXPECT_NE(static_cast<Animal*>(a)->getConfig(), nullptr) << static_cast<Animal*>(a)->cid;
        }
    }
    for (engine::Dictionary* stock : {player->foods.get(), player->goods.get(), player->others.get()}) {
        for (const auto& entry :
             stock ? stock->snapshot() : std::vector<std::pair<std::string, engine::Ref*>>{})
            EXPECT_NE(GameConfig::getRow<ItemConfig>(std::atoi(entry.first.c_str())), nullptr) << entry.first;
    }
    for (engine::Array* list : {player->sysOrderList.get(), player->sysNpcOrderList.get()}) {
        for (engine::Ref* value : list ? list->snapshot() : std::vector<engine::Ref*>{}) {
            auto* order = static_cast<SystemOrder*>(value);
            EXPECT_NE(GameConfig::getRow<SystemOrderConfig>(order->cid), nullptr) << order->cid;
            EXPECT_NE(GameConfig::getRow<NpcConfig>(order->npcId), nullptr) << order->npcId;
            for (const auto& [id, count] : GameConfig::parseItemList(order->needItems))
                EXPECT_NE(GameConfig::getRow<ItemConfig>(std::atoi(id.c_str())), nullptr) << id;
        }
    }
    for (engine::Ref* value :
         player->exploreList ? player->exploreList->snapshot() : std::vector<engine::Ref*>{})
        EXPECT_NE(GameConfig::getRow<ExploreConfig>(static_cast<PlayerExplore*>(value)->configId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePlayersTest, ::testing::Values("new", "rich"));

}  // namespace

namespace {

class PlayerFactsTest : public PlayerFixture {};

// What the shell reads of the host (the background notification, ambient sounds, offers).
TEST_F(PlayerFactsTest, ShellReadsTheModel) {
    mox::Player* player = host("rich");
    PlayerFacts* facts = GameData::getInstance()->getPlayerFacts();
    ASSERT_EQ(facts, static_cast<PlayerFacts*>(player));
    EXPECT_EQ(facts->accountName(), "farmer-rich");
    const std::vector<NotifyBuilding>* buildings = facts->notifyBuildings();
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->size(), player->buildList->count());
    const NotifyBuilding* dairy = nullptr;
    for (const NotifyBuilding& b : *buildings)
        dairy = b.configId == 10010 ? &b : dairy;
    ASSERT_NE(dairy, nullptr);
    EXPECT_EQ(dairy->kind, 2);
    EXPECT_EQ(dairy->buildLeft, 1800 - 100);
    EXPECT_EQ(facts->ownedAnimalTypes().size(), 3u);  // chickens, cows and sheep have an ambient sound kind
    EXPECT_FALSE(facts->isThreeDayNoRecharge());      // has paid
    EXPECT_EQ(facts->boundThirdPartId(), "");

    mox::Player* fresh = mox::Player::generateByAmf(sampleRecord("new"));
    EXPECT_TRUE(fresh->isThreeDayNoRecharge());  // an hour old, never paid
    EXPECT_EQ(mox::Player::create()->notifyBuildings(), nullptr);
}

}  // namespace
