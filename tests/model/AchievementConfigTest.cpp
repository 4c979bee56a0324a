/*
 * Walks one achievement row through its phases on a host player, from counted operations to
 * rewards and past the last phase.
 */
#include "model/AchievementConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "model/PlayerRecord.h"
#include "tests/model/PlayerFixture.h"

namespace {

class AchievementConfigTest : public PlayerFixture {};

// Achievement 1: operation 1, phases at 10, 50, 200 paying 5/20/60 experience and 1/3/8 money.
TEST_F(AchievementConfigTest, PhasesAndReward) {
    mox::Player* player = bareHost(5);
    AchievementConfig* row = GameConfig::getRow<AchievementConfig>(1);
    player->addPlayerOptTimes(1, 0, 12);
    // The next threshold minus the times done: 10 - 12 = -2, so zero or less means reached. With
    // phase 1 taken it becomes 50 - 12 = 38.
    EXPECT_EQ(row->nextRewardNeedTimes(), -2);
    ASSERT_TRUE(row->canReward());
    row->reward(engine::Point{});
    EXPECT_EQ(player->exp, 5);
    EXPECT_EQ(player->money, 1);
    EXPECT_EQ(row->getAlreadyRewardPhase(), 1);
    EXPECT_FALSE(row->canReward());
    EXPECT_EQ(row->nextRewardNeedTimes(), 38);
    row->reward(engine::Point{});  // not reached: nothing
    EXPECT_EQ(player->money, 1);
    // Marks phase 3, the last one, as received, which leaves nothing to wait for.
    player->addReceiveArch(1, 3);
    EXPECT_TRUE(row->isFinishAll());
    EXPECT_EQ(row->nextRewardNeedTimes(), 0);
    // A phase past the end pays like the last one, but has no target times.
    EXPECT_EQ(row->getExp(7), 60);
    EXPECT_EQ(row->targetTimes(4), 0);
}

}  // namespace
