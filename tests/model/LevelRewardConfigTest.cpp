/*
 * Pays a level reward to the host and checks that gold and money arrive while no fly-in is
 * recorded.
 */
#include "model/LevelRewardConfig.h"

#include <gtest/gtest.h>

#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::text;

namespace {

class LevelRewardConfigTest : public PlayerFixture {};

TEST_F(LevelRewardConfigTest, RewardIsAddedWithoutTheFlyIn) {
    RecordingFlyIns* flyIns = recordFlyIns();
    // Id 1 is paid as gold and id 2 as money.
    LevelRewardConfig* reward = LevelRewardConfig::generateByAmf(
        amftree::object({{"gid", integer(7)}, {"rewards", text("1:500;2:5")}}));
    reward->rewardPlayer();  // no host: nothing
    mox::Player* player = bareHost(7);
    reward->rewardPlayer();
    EXPECT_EQ(player->gold, 500);
    EXPECT_EQ(player->money, 5);
    EXPECT_TRUE(flyIns->gains.empty());
    // Empty reward text pays nothing, and like the call without a host it is not reported as out
    // of step.
    LevelRewardConfig::generateByAmf(amftree::object({{"rewards", text("")}}))->rewardPlayer();
    EXPECT_EQ(player->gold, 500);
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

}  // namespace
