/*
 * Reads the investment a guild still lacks for its next level: below the threshold, past it and at
 * the top level.
 */
#include "model/Guild.h"

#include <gtest/gtest.h>

#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::object;

namespace {

class GuildTest : public PlayerFixture {};

TEST_F(GuildTest, GuildInvestmentToTheNextLevel) {
    bareHost(5);
    Guild* guild = Guild::generateByAmf(object({{"level", integer(2)}, {"accInvertment", integer(12000)}}));
    // 12000 invested and 18000 missing put the threshold of level 2 at 30000; 40000 is past it and
    // gives 0, not a negative number.
    EXPECT_EQ(guild->needAccInvNext(), 18000);
    guild->accInvertment = 40000;
    EXPECT_EQ(guild->needAccInvNext(), 0);
    guild->level = 5;  // guildMaxLevel
    EXPECT_EQ(guild->needAccInvNext(), 0);
}

}  // namespace
