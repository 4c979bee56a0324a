/*
 * Drives the exploration manager through player actions on the rich sample farm and compares the
 * result with what moved: money, items, adventurers, the dock's exploration and the queued
 * commands. The fixture installs a recording window manager and an empty queue before it loads the
 * host; each test then calls actions and reads the player back. A finished player action queues a
 * command, a refused one raises a tip or the out-of-step count, and one that is short of something
 * opens a window and queues nothing. Cases bound to time move the clock with advance, so the order
 * of the calls decides which check answers.
 */
#include "model/ExploreManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/Building.h"
#include "model/EmployHouseConfig.h"
#include "model/EmployInfo.h"
#include "model/ExploreConfig.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/SystemConfig.h"
#include "tests/model/ActionFixture.h"

namespace {

// The rich sample farm: tavern 111, the dock 113 (site 1012, exploration 158 idle, none finished),
// the mine 114 (site 1013, no exploration yet); adventurers 801 (the helper, on exploration 157 at
// site 1011) and 802 (resting until ...300); hire list 30102, 30103, 30104 with positions 0 and 2 hired.
constexpr int kDock = 113;
constexpr int kMine = 114;
constexpr int kTavernBuilding = 111;
constexpr int kRestEnd = 1700000300;

// Records what would otherwise appear on screen: the gold window joins the other window names in
// calls, and level-up notices go to levelUps, so a test can compare both as plain lists.
class ExploreWindows : public ActionWindows {
public:
    std::vector<int> levelUps;
    void showBuyGoldWindows() override { calls.push_back("buyGold"); }
    void addExploreNpcLevelUpToSeq(int kind) override { levelUps.push_back(kind); }
};

class ExploreManagerTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // Both pointers name the same object: windows_ comes from the base fixture, while explore_
        // keeps the derived type that gives access to levelUps.
        windows_ = explore_ = new ExploreWindows();
        WindowManagerSeam::replaceImplementation(explore_);
        freshQueue(true);
        player_ = host("rich");
        // Ties 801 to exploration 157 by hand, so it counts as busy until a test sets exporeId
        // back to 0.
        player_->myPlayerExploreNPC(801)->exporeId = 157;
    }
    void TearDown() override {
        // The manager is a single shared instance, so it is destroyed after each test and keeps no
        // state for the next one.
        ExploreManager::Destory();
        ActionFixture::TearDown();
    }

    static ExploreManager& manager() { return *ExploreManager::getInstance(); }
    Building* building(int oid) const { return player_->getBuildByOid(oid); }
    PlayerExploreNPC* npc(int oid) const { return player_->myPlayerExploreNPC(oid); }
    // The exploration is found by the site id 1012, not by the building's oid 113, which is what
    // the actions and their commands use.
    PlayerExplore* dock() const { return player_->myPlayerExploreByCid(1012); }
    EmployInfo& hiring() const { return *player_->employInfo; }
    // 802 rested and sent to the dock at level 1, friend-a's helper with it.
    void prepareDock() {
        advance(kRestEnd - kNow);
        // An empty list for the day makes sure that friend-a does not count as taken already.
        player_->dailyInfo->exploreHelpFriends = engine::Array::create();
        ASSERT_EQ(manager().addNpcToExploreAction(802, building(kDock), 1, {}), ExploreManager::kDone);
        ASSERT_EQ(manager().addFrinedNPCToExploreAction(building(kDock), "friend-a"), ExploreManager::kDone);
    }
    // Both counts are running totals for the test, not the change made by one call, so successive
    // refusals pass rising numbers such as 1, 2, 3. The queue must be empty as well, which is why
    // a test calls freshQueue after a successful action before it expects a refusal.
    void expectRefused(int result, int outOfStep, std::size_t tips) {
        EXPECT_EQ(result, ExploreManager::kRefused);
        EXPECT_EQ(dialogs_->outOfStep, outOfStep);
        EXPECT_EQ(tips_->tips.size(), tips);
        EXPECT_TRUE(queued().empty());
    }

    ExploreWindows* explore_ = nullptr;
    mox::Player* player_ = nullptr;
};

TEST_F(ExploreManagerTest, HiringSpendsThePriceMarksThePositionAndQueues) {
    const int money = player_->money;
    // Read before the hire, because the new adventurer takes the next oid and raises curOid with
    // it.
    const int firstOid = player_->curOid + 1;
    EXPECT_EQ(manager().employNpcAction(1), ExploreManager::kDone);  // 30103: 10 premium, no gold
    EXPECT_EQ(player_->money, money - 10);
    // The position is appended in order of hiring, not sorted: "0,2" becomes "0,2,1".
    EXPECT_EQ(hiring().employNpcIndexInfo, "0,2,1");
    PlayerExploreNPC* hired = npc(firstOid);
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(hired->configId, 30103);
    EXPECT_EQ(hired->isMainHelper, 0);  // 801 stays the helper
    EXPECT_EQ(queued(), std::vector<std::string>{"70002|1"});
    // Hired already; then no free slot.
    EXPECT_EQ(manager().employNpcAction(1), ExploreManager::kRefused);
    // Emptying the text makes position 0 free again, so the refusal that follows comes from the
    // slots: two adventurers plus the new one fill all three. Both refusals show a tip and leave
    // the out-of-step count at 0.
    hiring().employNpcIndexInfo.clear();
    EXPECT_EQ(manager().employNpcAction(0), ExploreManager::kRefused);
    EXPECT_EQ(tips_->tips.size(), 2u);
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(ExploreManagerTest, HiringRefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(mox::Player&)> setup;
        int position;
        int result;
        int outOfStep;
        std::vector<std::string> windows;
    };
    // A request the client should not have been able to make, such as a position outside the list,
    // counts as out of step. Missing money gives kShort with a window instead: 5 premium against a
    // price of 10 opens "buyMoney".
    const Case cases[] = {
        {"past the list", {}, 3, ExploreManager::kRefused, 1, {}},
        {"negative", {}, -1, ExploreManager::kRefused, 1, {}},
        {"short of premium money",
         [](mox::Player& p) { p.money = 5; },
         1,
         ExploreManager::kShort,
         0,
         {"buyMoney"}},
        // 30102 needs no premium money and 900 gold: the position stays free to hire later.
        {"short of gold", [](mox::Player& p) { p.gold = 100; }, 0, ExploreManager::kShort, 0, {"buyGold"}},
        {"no tavern built",
         [](mox::Player& p) { p.getBuildByOid(kTavernBuilding)->status = 0; },
         1,
         ExploreManager::kRefused,
         1,
         {}},
        {"below the tavern's level", [](mox::Player& p) { p.level = 6; }, 1, ExploreManager::kRefused, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly loaded host, since the setups change the player in place.
        // With the hired positions cleared, no case can be refused merely because its position is
        // already taken.
        player_ = host("rich");
        hiring().employNpcIndexInfo.clear();
        if (c.setup)
            c.setup(*player_);
        const int gold = player_->gold, money = player_->money;
        // Both records add up over the loop, so they are reset for each case; otherwise an earlier
        // refusal would be counted again.
        dialogs_->outOfStep = 0;
        explore_->calls.clear();
        EXPECT_EQ(manager().employNpcAction(c.position), c.result);
        EXPECT_EQ(dialogs_->outOfStep, c.outOfStep);
        EXPECT_EQ(explore_->calls, c.windows);
        EXPECT_EQ(player_->gold, gold);
        EXPECT_EQ(player_->money, money);
        EXPECT_EQ(hiring().employNpcIndexInfo, "");
        // The two adventurers of the sample remain: a refused hire must leave none behind.
        EXPECT_EQ(hiring().employNpcList->count(), 2u);
        EXPECT_TRUE(queued().empty());
    }
}

TEST_F(ExploreManagerTest, TheFirstHireIntoAnEmptyHutIsTheHelper) {
    hiring().employNpcList->removeAllObjects();
    hiring().employNpcIndexInfo.clear();
    // Position 1 is hired before position 0, which shows that the order of hiring picks the helper
    // and not the place in the list.
    ASSERT_EQ(manager().employNpcAction(1), ExploreManager::kDone);
    ASSERT_EQ(manager().employNpcAction(0), ExploreManager::kDone);
    auto* first = static_cast<PlayerExploreNPC*>(hiring().employNpcList->objectAtIndex(0));
    auto* second = static_cast<PlayerExploreNPC*>(hiring().employNpcList->objectAtIndex(1));
    EXPECT_EQ(first->isMainHelper, 1);
    EXPECT_EQ(second->isMainHelper, 0);
}

TEST_F(ExploreManagerTest, SlotsCostMoreWithEachOneBoughtUpToTheMaximum) {
    // Two slots at first, 10 each step: 3 -> 4 costs 20, 4 -> 5 costs 30, 5 -> 6 costs 40.
    int money = player_->money;
    // The new slot itself counts in the price: going from 3 to 4 costs (4 - 2) * 10 = 20. Money is
    // read again after each step, so each price is checked on its own.
    for (int price : {20, 30, 40}) {
        ASSERT_EQ(manager().addEmployNPCNumAction(), ExploreManager::kDone) << price;
        EXPECT_EQ(player_->money, money - price);
        money = player_->money;
    }
    EXPECT_EQ(hiring().maxEmployNpcNum, 6);
    EXPECT_EQ(queued(), (std::vector<std::string>{"70004|", "70004|", "70004|"}));
    freshQueue(true);
    expectRefused(manager().addEmployNPCNumAction(), 0, 1);  // "canEmployIsMax"
    EXPECT_EQ(player_->money, money);
}

TEST_F(ExploreManagerTest, DismissingRefusesTheHelperAndTheBusyBeforeTakingGold) {
    const int gold = player_->gold;
    expectRefused(manager().fireNPCAction(801), 0, 1);  // on an exploration
    // Takes 801 off its exploration, so that the next refusal can come from its being the helper.
    // The tip total rises from 1 to 2, while the unknown id 999 adds to the out-of-step count
    // instead.
    npc(801)->exporeId = 0;
    expectRefused(manager().fireNPCAction(801), 0, 2);  // the helper
    expectRefused(manager().fireNPCAction(999), 1, 2);
    EXPECT_EQ(player_->gold, gold);
    EXPECT_EQ(manager().fireNPCAction(802), ExploreManager::kDone);
    // Dismissing costs 100 gold, taken only on this last call; the three refusals before it left
    // the gold alone.
    EXPECT_EQ(player_->gold, gold - 100);
    EXPECT_EQ(npc(802), nullptr);
    EXPECT_EQ(queued(), std::vector<std::string>{"70005|802"});
}

TEST_F(ExploreManagerTest, TheHelperMovesAndARestIsBoughtOffToTheSecond) {
    // The mark moves rather than being added: 801 loses it in the same action, so the hut keeps
    // one helper.
    EXPECT_EQ(manager().setExplorNPCHelperAction(802), ExploreManager::kDone);
    EXPECT_EQ(npc(801)->isMainHelper, 0);
    EXPECT_EQ(npc(802)->isMainHelper, 1);
    // 1 s left at 300 s a unit costs 1; the rest ends at the current whole second.
    advance(kRestEnd - kNow - 1.5);
    // The clock stands 1.5 s before the end, and its whole second is kRestEnd - 2. That gives 2 s
    // of rest left, a started unit that is paid in full, and kRestEnd - 2 as the new end.
    EXPECT_FALSE(npc(802)->canExploreNow());
    EXPECT_EQ(npc(802)->retainCoolTime(), 2);
    const int money = player_->money;
    EXPECT_EQ(manager().speedUpNpcExploreCoolTimeAction(802), ExploreManager::kDone);
    EXPECT_EQ(player_->money, money - 1);
    EXPECT_EQ(npc(802)->nextExplorTime, kRestEnd - 2);
    EXPECT_TRUE(npc(802)->canExploreNow());
    EXPECT_EQ(queued(), (std::vector<std::string>{"70006|802", "70007|802"}));
    freshQueue(true);
    expectRefused(manager().speedUpNpcExploreCoolTimeAction(802), 1, 0);  // nothing left to buy
}

TEST_F(ExploreManagerTest, TheFreeRedrawRunsOncePerDueTime) {
    const int money = player_->money;
    expectRefused(manager().refreshNpcListAction(false), 1, 0);  // not due yet
    // Moves the clock to the exact second at which the free redraw falls due; the due second
    // itself already counts.
    advance(1700013800 - kNow);
    EXPECT_EQ(manager().refreshNpcListAction(false), ExploreManager::kDone);
    // The next period runs from the moment of the redraw, so a full 14400 s is left.
    EXPECT_EQ(player_->nextFreeRefreshNpcTimeRetain(), 14400);
    EXPECT_EQ(hiring().employNpcIndexInfo, "");
    EXPECT_EQ(hiring().canEmployNpcList->count(), 4u);
    EXPECT_EQ(player_->money, money);
    // The paid redraw does not wait for the due time: it succeeds right after the free one, for 5
    // premium. The flag is sent as the last digit of the command, 0 for free and 1 for paid.
    EXPECT_EQ(manager().refreshNpcListAction(true), ExploreManager::kDone);
    EXPECT_EQ(player_->money, money - 5);
    EXPECT_EQ(queued(), (std::vector<std::string>{"70003|0", "70003|1"}));
    // A tavern without a redraw period is never due again.
    freshQueue(true);
    GameConfig::getRow<EmployHouseConfig>(1010)->npcRefreshTime = 0;
    expectRefused(manager().refreshNpcListAction(false), 2, 0);
}

// The first three refusals each have a different cause: 802 still rests, 801 is away, and level 2
// of the dock is not open even once 802 has rested.
TEST_F(ExploreManagerTest, JoiningChecksRestLevelAndRoomThenPaysTheNeeds) {
    expectRefused(manager().addNpcToExploreAction(802, building(kDock), 1, {}), 1, 0);  // resting
    expectRefused(manager().addNpcToExploreAction(801, building(kDock), 1, {}), 2, 0);  // busy
    advance(kRestEnd - kNow);
    expectRefused(manager().addNpcToExploreAction(802, building(kDock), 2, {}), 3, 0);  // not opened
    // Stocks are read after the refusals and just before the accepted call, so the differences of
    // 2 and 4 are what level 1 of this site asks for.
    const int bread = player_->getItems(401), feed = player_->getItems(301);
    EXPECT_EQ(manager().addNpcToExploreAction(802, building(kDock), 1, {}), ExploreManager::kDone);
    EXPECT_EQ(player_->getItems(401), bread - 2);
    EXPECT_EQ(player_->getItems(301), feed - 4);
    // The adventurer stores the exploration's gid, not the site id or the building's oid; this
    // link is what makes it busy.
    EXPECT_EQ(npc(802)->exporeId, dock()->gid);
    EXPECT_EQ(dock()->exploreLevel, 1);
    EXPECT_EQ(queued(), std::vector<std::string>{"70102|802,113,1"});
    // The dock takes at most three own adventurers.
    freshQueue(true);
    ExploreConfig* site = dock()->getConfig();
    site->npcNum = 1;
    // Freed and rested, 801 passes the checks that stopped it before, so the lowered limit of 1 is
    // what refuses it. A full party shows a tip and leaves the out-of-step count at 3.
    npc(801)->exporeId = 0;
    npc(801)->nextExplorTime = 0;
    expectRefused(manager().addNpcToExploreAction(801, building(kDock), 1, {}), 3, 1);
    // The limit was changed in the configuration row itself, so it is put back by hand.
    site->npcNum = 3;
}

TEST_F(ExploreManagerTest, AFriendsHelperJoinsOncePerDayAndOnlyWhilePreparing) {
    player_->dailyInfo->exploreHelpFriends = engine::Array::create();
    player_->dailyInfo->addExploreHelper("friend-a");
    expectRefused(manager().addFrinedNPCToExploreAction(building(kDock), "friend-a"), 1, 0);  // taken today
    expectRefused(manager().addFrinedNPCToExploreAction(building(kDock), "friend-b"), 2, 0);  // no helper
    expectRefused(manager().addFrinedNPCToExploreAction(building(kDock), "nobody"), 3, 0);
    // A received name that could add fields is refused with a log, nothing declared.
    expectRefused(manager().addFrinedNPCToExploreAction(building(kDock), "friend-a,1"), 3, 0);
    // Starts the day's list again, since friend-a would otherwise still be refused as taken today.
    player_->dailyInfo->exploreHelpFriends = engine::Array::create();
    EXPECT_EQ(manager().addFrinedNPCToExploreAction(building(kDock), "friend-a"), ExploreManager::kDone);
    EXPECT_EQ(dock()->helpers, "friend-a:30101:2");
    EXPECT_TRUE(player_->dailyInfo->checkFriendIsAlreadyHelper("friend-a"));
    EXPECT_EQ(manager().cancelFriendNpcToExploreAction(building(kDock)), ExploreManager::kDone);
    EXPECT_EQ(dock()->helpers, "");
    // Cancelling the friend's helper directly also takes the name off today's list, so the friend
    // could be asked again. When the party breaks up because its last own member leaves, the name
    // stays.
    EXPECT_FALSE(player_->dailyInfo->checkFriendIsAlreadyHelper("friend-a"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"70103|113,friend-a", "70110|113"}));
    freshQueue(true);
    expectRefused(manager().cancelFriendNpcToExploreAction(building(kDock)), 4, 0);  // none recorded
    // Sets the running state and a helper directly, so that the refusal can only come from the
    // state: a helper is recorded this time, unlike in the call before.
    dock()->status = PlayerExplore::kExploring;
    dock()->setHelpers("friend-a", 30101, 2);
    expectRefused(manager().cancelFriendNpcToExploreAction(building(kDock)), 5, 0);  // out of step
}

TEST_F(ExploreManagerTest, TheCloverIsBoughtWhenMissingAndUsedOnce) {
    // Adding the negative of the stock brings it to exactly 0, whatever the sample holds.
    player_->addOthers(ExploreManager::kCloverItem, -player_->getItems(ExploreManager::kCloverItem));
    EXPECT_EQ(manager().userItemForExploreAction(building(kDock)), ExploreManager::kShort);
    ASSERT_EQ(explore_->calls, std::vector<std::string>{"buyMaterial"});
    // The window receives the missing amount, one piece under the item id "9".
    EXPECT_EQ(intIn(explore_->lastItems.get(), "9"), 1);
    player_->addOthers(ExploreManager::kCloverItem, 1);
    EXPECT_EQ(manager().userItemForExploreAction(building(kDock)), ExploreManager::kDone);
    EXPECT_EQ(player_->getItems(ExploreManager::kCloverItem), 0);
    EXPECT_EQ(dock()->useExtItem, 1);
    EXPECT_EQ(queued(), std::vector<std::string>{"70109|113"});
    freshQueue(true);
    // The stock is 0 again here, yet the answer is kRefused and not kShort: the check for a clover
    // already in use comes before the check of the stock.
    expectRefused(manager().userItemForExploreAction(building(kDock)), 0, 1);  // "isAlreayInUse"
}

TEST_F(ExploreManagerTest, TheLastOwnMemberOutDropsLevelCloverAndHelper) {
    prepareDock();
    // Set directly, without spending a clover, so the test can see the flag cleared when the party
    // breaks up.
    dock()->useExtItem = 1;
    freshQueue(true);
    const int money = player_->money;
    EXPECT_EQ(manager().cancelSendNpcToExplor(building(kDock), 802), ExploreManager::kDone);
    // Calling an adventurer back costs 2 premium.
    EXPECT_EQ(player_->money, money - 2);
    EXPECT_EQ(npc(802)->exporeId, 0);
    EXPECT_EQ(dock()->exploreLevel, 0);
    EXPECT_EQ(dock()->useExtItem, 0);
    EXPECT_EQ(dock()->helpers, "");
    // The friend's name stays in today's list.
    EXPECT_TRUE(player_->dailyInfo->checkFriendIsAlreadyHelper("friend-a"));
    EXPECT_EQ(queued(), std::vector<std::string>{"70108|113,802"});
    freshQueue(true);
    expectRefused(manager().cancelSendNpcToExplor(building(kDock), 802), 1, 0);  // not in the party
    // With 802 gone and the friend's helper dropped, the party is empty, and an empty party cannot
    // start.
    expectRefused(manager().startExploreAction(building(kDock)), 2, 0);          // empty party
}

TEST_F(ExploreManagerTest, AnEndingPaysEveryShareCountsAndSendsTheAdventurersToRest) {
    prepareDock();
    npc(802)->exploreNum = 2;  // the ending takes it to 3: level 2
    ASSERT_EQ(manager().startExploreAction(building(kDock)), ExploreManager::kDone);
    EXPECT_EQ(dock()->status, PlayerExplore::kExploring);
    freshQueue(true);
    expectRefused(manager().endExploreAction(building(kDock), {}), 1, 0);  // not yet time
    // Moves the clock by the whole length of the exploration at level 1; before that, the ending
    // was refused as out of step.
    advance(7200);
    engine::RefPtr<engine::Array> items = dock()->getExplorItems();
    ASSERT_GT(items->count(), 0u);
    const int gold = player_->gold;
    const int ops16 = player_->getPlayerOptTimes(16, 0), ops17 = player_->getPlayerOptTimes(17, 0);
    // An id may occur several times in the list, once for each piece. The first loop collects the
    // ids, the second reads each stock once, and the third adds 1 per occurrence, so a list of
    // 101, 101, 301 would expect two more of 101 and one more of 301.
    std::map<int, int> expected;  // item id -> stock after the ending
    for (engine::Ref* id : *items)
        expected[static_cast<engine::Integer*>(id)->getValue()] = 0;
    for (auto& [id, count] : expected)
        count = player_->getItems(id);
    for (engine::Ref* id : *items)
        ++expected[static_cast<engine::Integer*>(id)->getValue()];
    EXPECT_EQ(manager().endExploreAction(building(kDock), {}), ExploreManager::kDone);
    // Each member brings 200 gold, the friend's helper included, so the two of them give 400.
    EXPECT_EQ(player_->gold, gold + 2 * 200);  // 802 and friend-a's helper
    for (const auto& [id, count] : expected)
        EXPECT_EQ(player_->getItems(id), count) << id;
    // One ending raises both counters by 1, whatever the size of the party.
    EXPECT_EQ(player_->getPlayerOptTimes(16, 0), ops16 + 1);
    EXPECT_EQ(player_->getPlayerOptTimes(17, 0), ops17 + 1);
    EXPECT_EQ(dock()->exploreNum, 1);
    EXPECT_EQ(dock()->status, PlayerExplore::kIdle);
    EXPECT_EQ(dock()->npcList, nullptr);
    EXPECT_EQ(dock()->helpers, "");
    EXPECT_EQ(npc(802)->exporeId, 0);
    // The clock stands at kRestEnd + 7200 when the ending is taken, and the rest of 1800 s is
    // counted from there.
    EXPECT_EQ(npc(802)->nextExplorTime, static_cast<int>(kRestEnd + 7200 + 1800));
    EXPECT_EQ(npc(802)->exploreNum, 3);
    EXPECT_EQ(explore_->levelUps, std::vector<int>{30105});
    EXPECT_EQ(queued(), std::vector<std::string>{"70105|113"});
}

TEST_F(ExploreManagerTest, AnEndingThatDoesNotFitChangesNothingButTheFinish) {
    prepareDock();
    ASSERT_EQ(manager().startExploreAction(building(kDock)), ExploreManager::kDone);
    advance(7200);
    // A granary good, a currency and an id without a row: only the good needs room.
    npc(802)->exporeItems = "101,1,999999";
    // The friend's helper brings nothing, so the three ids above are the whole haul.
    dock()->helperItems = "";
    // Fills the granary to its exact maximum, so that even one more piece of 101 has no room.
    player_->addFoods(101, player_->foodsMax() - player_->foodsCount());
    freshQueue(true);
    const int gold = player_->gold, wheat = player_->getItems(101);
    EXPECT_EQ(manager().endExploreAction(building(kDock), {}), ExploreManager::kShort);
    EXPECT_EQ(explore_->calls.back(), "capacity1");
    // The exploration stays finished and keeps its haul, so the same call can be repeated once
    // there is room.
    EXPECT_EQ(dock()->status, PlayerExplore::kFinished);
    EXPECT_EQ(player_->gold, gold);
    EXPECT_EQ(player_->getItems(101), wheat);
    EXPECT_TRUE(queued().empty());
    player_->addFoods(101, -1);
    EXPECT_EQ(manager().endExploreAction(building(kDock), {}), ExploreManager::kDone);
    // The currency id 1 gives one gold on top of the two shares of 200, and the id without a row
    // is passed over.
    EXPECT_EQ(player_->gold, gold + 1 + 2 * 200);
    // One piece was taken out to make room and one came in, so the stock is back at the full
    // granary.
    EXPECT_EQ(player_->getItems(101), wheat);
}

TEST_F(ExploreManagerTest, ASpeedUpFinishesARunningExplorationForItsPrice) {
    prepareDock();
    freshQueue(true);
    expectRefused(manager().speedExploreAction(building(kDock)), 1, 0);  // not running
    ASSERT_EQ(manager().startExploreAction(building(kDock)), ExploreManager::kDone);
    const int money = player_->money;
    EXPECT_EQ(manager().speedExploreAction(building(kDock)), ExploreManager::kDone);
    // The full 7200 s are still to run, so the price is 7200 / 300 = 24 premium.
    EXPECT_EQ(player_->money, money - 7200 / 300);
    // The speed-up stops at the finished state: the haul still has to be taken with
    // endExploreAction.
    EXPECT_EQ(dock()->status, PlayerExplore::kFinished);
    EXPECT_EQ(queued(), (std::vector<std::string>{"70104|113", "70106|113"}));
}

TEST_F(ExploreManagerTest, AFinishedConstructionSetsUpTheTavernOrASite) {
    // Both values are set to something a new tavern would not have, so that the reset to 2 slots
    // and to the current time can be seen.
    hiring().maxEmployNpcNum = 6;
    hiring().lastEmployNpcRefreshTime = 0;
    manager().buildCollectFinish(building(kTavernBuilding));
    EXPECT_EQ(hiring().maxEmployNpcNum, 2);
    EXPECT_EQ(hiring().lastEmployNpcRefreshTime, static_cast<int>(kNow));
    EXPECT_EQ(hiring().canEmployNpcList->count(), 4u);
    ASSERT_EQ(player_->myPlayerExploreByCid(1013), nullptr);
    // The same call branches on the building: for the mine it creates an idle exploration at site
    // 1013, which did not exist a line earlier. Neither branch queues a command.
    manager().buildCollectFinish(building(kMine));
    PlayerExplore* mine = player_->myPlayerExploreByCid(1013);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->status, PlayerExplore::kIdle);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(ExploreManagerTest, ResultPicturesAreClamped) {
    // Results 0, 1 and 2 have a picture of their own. A result below takes that of 0 and one above
    // takes that of 2, so -1 and 7 are still valid input.
    for (auto [result, picture] : {std::pair{-1, "ui/dialog/005104.png"},
                                   {0, "ui/dialog/005104.png"},
                                   {1, "ui/dialog/005103.png"},
                                   {2, "ui/dialog/005102.png"},
                                   {7, "ui/dialog/005102.png"}})
        EXPECT_EQ(ExploreManager::getResultImage(result), picture) << result;
}

}  // namespace
