/*
 * Checks how a shop row turns its friend thresholds into open slots and into the number of friends
 * still missing for the next slot.
 */
#include "model/RoadsideShopConfig.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

TEST(RoadsideShopConfigTest, FriendSlots) {
    RoadsideShopConfig* row = RoadsideShopConfig::generateByAmf(
        object({{"extNeedFriends", array({integer(1), integer(5), integer(10)})}}));
    ASSERT_NE(row, nullptr);
    // A threshold counts once reached: 4 friends open one slot and lack 5 - 4 = 1, while 5 friends
    // open two and lack 10 - 5 = 5.
    const struct { int friends, slots, missing; } cases[] = {{0, 0, 1}, {4, 1, 1}, {5, 2, 5}, {12, 3, 0}};
    for (auto c : cases) {
        EXPECT_EQ(row->extCapacity(c.friends), c.slots) << c.friends;
        EXPECT_EQ(row->nextCapacityNeed(c.friends), c.missing) << c.friends;
    }
    // Without the list there is no next threshold, so both answers are 0.
    RoadsideShopConfig* bare = RoadsideShopConfig::generateByAmf(object({}));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->extCapacity(3), 0);
    EXPECT_EQ(bare->nextCapacityNeed(3), 0);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
