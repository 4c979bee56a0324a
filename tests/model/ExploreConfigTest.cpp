/*
 * Checks that the per-level lists of an exploration row are read from level 1, and that a level
 * outside the list, or a list that is absent, gives 0.
 */
#include "model/ExploreConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

TEST(ExploreConfigTest, PerLevelValues) {
    ExploreConfig* row = ExploreConfig::generateByAmf(
        object({{"collectTime", array({integer(60), integer(120)})}, {"dropIDs", array({text("1;2;3")})}}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getTiemByLevel(1), 60);
    EXPECT_EQ(row->getTiemByLevel(2), 120);
    EXPECT_EQ(row->getTiemByLevel(3), 0);
    EXPECT_EQ(row->getTiemByLevel(0), 0);
    EXPECT_EQ(row->getGoldByLevel(1), 0);
    // The list holds one text, and "1;2;3" stays whole: loading does not split it.
    ASSERT_TRUE(row->dropIDs);
    EXPECT_EQ(row->dropIDs->count(), 1u);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
