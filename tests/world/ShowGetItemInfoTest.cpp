/*
 * Checks the shared pool of ShowGetItemInfo objects: how many it keeps, which one it hands out
 * next, and that one object enters it once. The pool outlives a single test, so each test first
 * drains it into counted references to start from a size of zero.
 */
#include "world/ShowGetItemInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using ShowGetItemInfoTest = engine::test::HeadlessRuntime;

// Empties the pool into held references.
std::vector<engine::RefPtr<ShowGetItemInfo>> drainPool() {
    std::vector<engine::RefPtr<ShowGetItemInfo>> held;
    while (ShowGetItemInfo::poolSize() > 0)
        held.emplace_back(ShowGetItemInfo::borrowObj());
    return held;
}

TEST_F(ShowGetItemInfoTest, PoolKeepsTenAndLetsTheRestGo) {
    std::vector<engine::RefPtr<ShowGetItemInfo>> held = drainPool();
    // Eleven is one over the limit of ten, so the last return must find the pool full.
    while (held.size() < 11)
        held.emplace_back(ShowGetItemInfo::borrowObj());
    // Drops pending autorelease references, which would otherwise raise the exact counts of 2 and
    // 1 below.
    drainAutoreleasePool();
    for (auto& info : held)
        ShowGetItemInfo::returnObject(info.get());
    EXPECT_EQ(ShowGetItemInfo::poolSize(), ShowGetItemInfo::kPoolLimit);
    EXPECT_EQ(held[9]->getReferenceCount(), 2u);   // ours and the pool's
    EXPECT_EQ(held[10]->getReferenceCount(), 1u);  // only ours: released when we let go
    // Borrowing takes the last one kept.
    ShowGetItemInfo* again = ShowGetItemInfo::borrowObj();
    EXPECT_EQ(again, held[9].get());
    EXPECT_EQ(ShowGetItemInfo::poolSize(), ShowGetItemInfo::kPoolLimit - 1);
    ShowGetItemInfo::returnObject(again);
}

TEST_F(ShowGetItemInfoTest, NewInfoIsEmptyAndAReturnedOneIsKeptOnce) {
    std::vector<engine::RefPtr<ShowGetItemInfo>> held = drainPool();
    ShowGetItemInfo* info = ShowGetItemInfo::borrowObj();
    EXPECT_EQ(info->itemId, 0);
    EXPECT_EQ(info->count, 0);
    EXPECT_EQ(info->mapPoint, (engine::Point{0, 0}));
    EXPECT_FLOAT_EQ(info->delay, 0);
    info->fill(101, 3, {4, 5}, 0.5f);
    ShowGetItemInfo::returnObject(info);
    // The second return finds the object already pooled, so the size is 1, not 2.
    ShowGetItemInfo::returnObject(info);
    EXPECT_EQ(ShowGetItemInfo::poolSize(), 1u);
    for (auto& kept : held)
        ShowGetItemInfo::returnObject(kept.get());
}

}  // namespace
