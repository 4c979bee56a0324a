/*
 * Checks an exploration from party building through the rolls to cancelling. Adventurers are held
 * by the host's employInfo, the party keeps their object ids in npcList, and a helper travels
 * along as text. startExplore rolls an outcome and items for each adventurer and then for the
 * helper, drawing from the host's randomKey, and writes the results back into the adventurers. A
 * host with the hired adventurers must therefore exist before a party is built.
 */
#include "model/PlayerExplore.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/EmployInfo.h"
#include "model/ExploreConfig.h"
#include "model/PlayerExploreNPC.h"
#include "tests/model/PlayerFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;

namespace {

class PlayerExploreTest : public PlayerFixture {
protected:
    // A host with hired adventurers (object id, kind, explorations done).
    mox::Player* withAdventurers(const std::vector<std::tuple<int, int, int>>& hired) {
        // The host comes first, since the hired list is attached to it.
        mox::Player* player = bareHost(20);
        std::vector<mox::MoxASObject*> list;
        for (auto [oid, kind, done] : hired)
            list.push_back(
                object({{"gid", integer(oid)}, {"configId", integer(kind)}, {"exploreNum", integer(done)}}));
        player->employInfo = EmployInfo::generateByAmf(object({{"employNpcList", array(list)}}));
        return player;
    }

    // Each id must be one the host holds, because the adventurer found by it is called directly.
    PlayerExplore* party(int site, int level, const std::vector<int>& oids) {
        PlayerExplore* explore = PlayerExplore::createNewByCID(site);
        explore->exploreLevel = level;
        for (int oid : oids)
            GameData::getInstance()->getPlayer()->myPlayerExploreNPC(oid)->addToExpore(explore);
        return explore;
    }
};

// An adventurer in the party that the player does not hold: the server would roll for it, so the
// model is out of step; nothing is rolled or started, where the roll used to skip it and draw less.
TEST_F(PlayerExploreTest, PartyMemberThePlayerDoesNotHoldIsOutOfStep) {
    mox::Player* player = withAdventurers({{501, 30101, 0}});
    player->randomKey = 12345;
    PlayerExplore* explore = party(1011, 1, {501});
    // Put straight into the list, because addToExpore can only be called on an adventurer the host
    // holds.
    explore->npcList->addObject(engine::Integer::create(777));
    explore->startExplore();
    EXPECT_EQ(dialogs_->outOfStep, 1);
    // Even 501, which is held and stands first, is not rolled: the whole party is checked before
    // the first draw.
    EXPECT_EQ(player->randomKey, 12345);
    EXPECT_EQ(explore->status, PlayerExplore::kIdle);
    EXPECT_EQ(player->myPlayerExploreNPC(501)->favor, 0);
}

// Site 1011 (kind 1, outcome weights 20, 50, 30; level 1 drops 11, 12, 13).
TEST_F(PlayerExploreTest, RollsEachAdventurerThenTheHelper) {
    mox::Player* player = withAdventurers({{501, 30101, 0}, {502, 30102, 3}});
    player->randomKey = 12345;
    // A score is the draw times the adventurer's factor, cut to a whole number and capped at 100.
    // The outcome weights are then taken off in turn: a score left over after 20 and 50 is outcome
    // 2, one used up by the 50 is outcome 1.
    PlayerExplore* explore = party(1011, 1, {501, 502});
    explore->setHelpers("anna", 30104, 3);
    explore->startExplore();
    // 30101 strong in kind 1: 100 x 2 = 2.0; draw 84 -> 168 capped to 100 -> 80 > 50 -> 30: big success.
    PlayerExploreNPC* first = player->myPlayerExploreNPC(501);
    EXPECT_EQ(first->exporeResult, 2);
    // A big success brings two items, a small one a single item.
    EXPECT_EQ(first->exporeItems, "822,812");
    EXPECT_EQ(first->favor, 1);
    // 30102 at level 2: 1.1; draw 58 -> 63 -> 43: small success.
    PlayerExploreNPC* second = player->myPlayerExploreNPC(502);
    EXPECT_EQ(second->exporeResult, 1);
    EXPECT_EQ(second->exporeItems, "801");
    // Helper 30104 at level 3, strong: 120 x 2 = 2.4; draw 22 -> 52 -> 32: small success.
    EXPECT_EQ(explore->helperResult, 1);
    EXPECT_EQ(explore->helperItems, "801");
    // Seven draws, 12345 x 128 + 127: three scores, two items for the first adventurer and one
    // each for the other two.
    EXPECT_EQ(player->randomKey, 1580287);
    EXPECT_EQ(explore->status, PlayerExplore::kExploring);
    EXPECT_EQ(explore->startTime, static_cast<int>(kNow));
    // Item 801 was found twice and is listed twice, so the four finds stay four entries.
    EXPECT_EQ(explore->getExplorItems()->count(), 4u);
    // One share of 100 for each adventurer and one for the helper.
    EXPECT_EQ(explore->getGold(), 3 * 100);
}

TEST_F(PlayerExploreTest, CloverRaisesTheScoreBeforeTheWalk) {
    struct Case {
        int clover;
        int outcome;
        const char* items;
        long long finalKey;
    };
    // Draw 65 with factor 1.0: 65 -> 45, small success; with the clover x 1.5: 97 -> 77 -> 27, big.
    for (Case c : {Case{0, 1, "821", 403}, Case{1, 2, "802,822", 807}}) {
        mox::Player* player = withAdventurers({{501, 30102, 0}});
        player->randomKey = 100;
        PlayerExplore* explore = party(1011, 1, {501});
        explore->useExtItem = c.clover;
        explore->startExplore();
        EXPECT_EQ(player->myPlayerExploreNPC(501)->exporeResult, c.outcome) << c.clover;
        EXPECT_EQ(player->myPlayerExploreNPC(501)->exporeItems, c.items);
        EXPECT_EQ(player->randomKey, c.finalKey);
    }
}

TEST_F(PlayerExploreTest, HelperTextNeedsThreeParts) {
    bareHost(20);
    PlayerExplore* explore = PlayerExplore::createNewByCID(1011);
    // Name and adventurer id without the level do not make a helper, so nobody is counted.
    explore->helpers = "anna:30104";
    EXPECT_FALSE(explore->hasHelpers());
    EXPECT_EQ(explore->getNpcCount(), 0);
    explore->exploreLevel = 1;
    EXPECT_EQ(explore->getGold(), 100);  // no party still pays one share
    explore->setHelpers("anna", 30104, 3);
    EXPECT_EQ(explore->helperName(), "anna");
    EXPECT_EQ(explore->helperNPCID(), 30104);
    EXPECT_EQ(explore->helperNPCLevel(), 3);
}

TEST_F(PlayerExploreTest, SiteAndAdventurerLevels) {
    withAdventurers({{501, 30101, 0}});
    PlayerExplore* explore = PlayerExplore::createNewByCID(1011);
    // The site's second level opens at 3 explorations and the third at 10; 2 and 9 are the last
    // counts before each step.
    for (auto [done, level] : {std::pair{0, 1}, {2, 1}, {3, 2}, {9, 2}, {10, 3}}) {
        explore->exploreNum = done;
        EXPECT_EQ(explore->canExplorMaxLevel(), level) << done;
    }
    PlayerExploreNPC* npc = GameData::getInstance()->getPlayer()->myPlayerExploreNPC(501);
    // The third value is what nextLevelNeedValue reports; it is 0 at level 5.
    for (auto [done, level, next] : {std::tuple{0, 1, 3}, {3, 2, 5}, {25, 5, 0}}) {
        npc->exploreNum = done;
        EXPECT_EQ(npc->curLevel(), level) << done;
        EXPECT_EQ(npc->nextLevelNeedValue(), next) << done;
    }
    npc->exploreNum = 8;  // level 3: 80 percent of 401:2;301:4
    engine::Dictionary* need = npc->exploreNeedItems();
    // 80 percent of 2 is 1.6 and of 4 is 3.2; both are cut, not rounded.
    EXPECT_EQ(intIn(need, "401"), 1);
    EXPECT_EQ(intIn(need, "301"), 3);
}

TEST_F(PlayerExploreTest, CancelKeepsTheListObject) {
    withAdventurers({{501, 30101, 0}});
    PlayerExplore* explore = party(1011, 2, {501});
    explore->setHelpers("anna", 30104, 3);
    // Taken before the cancel to show that the same array is emptied and not replaced, so a holder
    // of the list sees it empty.
    engine::Array* list = explore->npcList.get();
    explore->cancelExplore();
    EXPECT_EQ(explore->npcList.get(), list);
    EXPECT_EQ(list->count(), 0u);
    EXPECT_FALSE(explore->hasHelpers());
    EXPECT_EQ(explore->exploreLevel, 0);
}

}  // namespace
