/*
 * Checks activities together with the config rows behind them. An activity names its row by cid,
 * and the bonus, contribution cost and phase rewards come from that row. The first two tests
 * therefore depend on rows 1 and 2 of the loaded tables, while the last one builds its own row.
 */
#include "model/SystemActivity.h"

#include <gtest/gtest.h>

#include "model/SystemActivityConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

class SystemActivityTest : public PlayerFixture {};

TEST_F(SystemActivityTest, BonusFactorOfTheMatchingFamilyAndKind) {
    // Row 1: bonus activity, family 1 (visitor orders), gold only, 150 percent.
    mox::Player* player = bareHost(5);
    player->curActivity = SystemActivity::generateByAmf(object({{"cid", integer(1)}}));
    // The stored 150 percent comes back as 150 / 100 = 1.5 when family and kind both match; a
    // mismatch in either gives the neutral 1.0.
    EXPECT_FLOAT_EQ(player->getPersonlActivityAddFactor(1, 2), 1.5f);
    EXPECT_FLOAT_EQ(player->getPersonlActivityAddFactor(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(player->getPersonlActivityAddFactor(0, 2), 1.0f);
    EXPECT_FLOAT_EQ(player->curActivity->addFactor(), 150.0f);
    EXPECT_TRUE(player->curActivity->hasGoldFactor());
    EXPECT_FALSE(player->curActivity->hasExpFactor());
}

TEST_F(SystemActivityTest, ContributionAndPhases) {
    bareHost(5);
    // Row 2: 401:2;201:3 per contribution, phases at 10, 30, 60.
    SystemActivity* activity =
        SystemActivity::generateByAmf(object({{"cid", integer(2)}, {"myScore", integer(30)}}));
    SystemActivityConfig* row = activity->getActivityConfig();
    ASSERT_NE(row, nullptr);
    // Counts scale with the number of contributions: 2 * 3 = 6 and 3 * 3 = 9.
    engine::Dictionary* need = row->getNeedItems(3);
    EXPECT_EQ(intIn(need, "401"), 6);
    EXPECT_EQ(intIn(need, "201"), 9);
    EXPECT_TRUE(activity->checkCanGetPhaseReward(1));
    EXPECT_FALSE(activity->checkCanGetPhaseReward(2));
    EXPECT_FALSE(activity->checkCanGetPhaseReward(3));
    EXPECT_EQ(intIn(row->getRewardItems(1), "8"), 1);
    // An index without a reward gives an empty dictionary, not null.
    EXPECT_TRUE(row->getRewardItems(7)->empty());
}

TEST_F(SystemActivityTest, ExploreTargetsOnlyForWorldExplorations) {
    bareHost(5);
    SystemActivityConfig* world = SystemActivityConfig::generateByAmf(
        object({{"type", integer(2)}, {"worldType", integer(0)}, {"targetIds", text("1012;1013")}}));
    EXPECT_TRUE(world->checkCurExploreIsTarget(1013));
    EXPECT_FALSE(world->checkCurExploreIsTarget(1011));
    // The listed id 1013 stops matching once worldType is 1, so the list alone does not decide.
    world->worldType = 1;
    EXPECT_FALSE(world->checkCurExploreIsTarget(1013));
    EXPECT_EQ(world->getExploreImage(), "");
}

}  // namespace
