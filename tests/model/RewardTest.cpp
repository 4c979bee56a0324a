/*
 * Checks how a reward built from an AMF object reads its text of id:count entries, pays them to
 * the player and stops paying once its end time is past.
 */
#include "model/Reward.h"

#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::number;
using amftree::object;
using amftree::text;

namespace {

class RewardTest : public PlayerFixture {};

TEST_F(RewardTest, GrantsEntriesWithACountUntilItsEnd) {
    mox::Player* player = bareHost(5);
    Reward* reward = Reward::generateByAmf(object({{"rewardItems", text("7;3:50;1:0;1:20")},
                                                   {"endTime", number(kNow + 10)},
                                                   {"rewardKey", text("k1")}}));
    // The bare 7 is passed over, so the first pair, 3:50, fills both outputs.
    int id = -1;
    int count = -1;
    reward->getRewardinfo(id, count);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(count, 50);
    reward->addToPlayer(engine::Point{});
    EXPECT_EQ(player->exp, 50);  // item 3 is experience; the entry without a count is skipped
    EXPECT_EQ(player->gold, 20);
    // The end now lies just before kNow, so the second call must add nothing.
    reward->endTime = static_cast<long long>(kNow) - 1;
    reward->addToPlayer(engine::Point{});
    EXPECT_EQ(player->gold, 20);
}

TEST_F(RewardTest, LetterWithoutAPairLeavesTheOutputs) {
    Reward* reward = Reward::generateByAmf(object({{"rewardItems", text("5;6:1:2")}}));
    // Neither one field nor three make a pair, so these starting values must survive the call.
    int id = 9;
    int count = 8;
    reward->getRewardinfo(id, count);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(count, 8);
}

}  // namespace
