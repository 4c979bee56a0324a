#include "engine/base/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

using engine::SmallObjectPool;

namespace {

// A size class no engine object uses, so that the shared stock's count is this test's alone.
constexpr std::size_t kTestSize = 400;

std::vector<void*> allocateMany(std::size_t count, std::size_t size) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(SmallObjectPool::allocate(size));
    return blocks;
}

void freeAll(const std::vector<void*>& blocks, std::size_t size) {
    for (void* block : blocks)
        SmallObjectPool::free(block, size);
}

TEST(SmallObjectPoolTest, BlocksOfEverySizeAreAlignedApartAndReused) {
    for (std::size_t size : {1u, 16u, 17u, 40u, 312u, 512u, 513u, 4000u}) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks = allocateMany(100, size);
        std::set<std::uintptr_t> starts;
        for (void* block : blocks) {
            const auto at = reinterpret_cast<std::uintptr_t>(block);
            EXPECT_EQ(at % SmallObjectPool::kGranule, 0u);
            std::memset(block, 0xAB, size);  // the whole block is ours
            starts.insert(at);
        }
        // Blocks do not overlap: sorted, each starts at least its size after the one before.
        for (auto it = starts.begin(); std::next(it) != starts.end(); ++it)
            EXPECT_GE(*std::next(it) - *it, size);
        freeAll(blocks, size);
        if (size <= SmallObjectPool::kMaxBlock) {
            // The last block freed is the first handed out again.
            void* again = SmallObjectPool::allocate(size);
            EXPECT_EQ(again, blocks.back());
            SmallObjectPool::free(again, size);
        }
    }
}

TEST(SmallObjectPoolTest, AThreadFreeingWhatAnotherMakesPassesTheBlocksOnInBatches) {
    const std::size_t before = SmallObjectPool::sharedBlocks(kTestSize);
    const std::size_t count = SmallObjectPool::kMaxLocalBlocks + 10;
    std::vector<void*> blocks;
    std::thread maker([&] { blocks = allocateMany(count, kTestSize); });
    maker.join();
    // This thread frees them all: past its bound, one batch goes to the shared stock.
    freeAll(blocks, kTestSize);
    EXPECT_EQ(SmallObjectPool::sharedBlocks(kTestSize), before + SmallObjectPool::kMaxLocalBlocks);

    // Another thread refills from the stock before it cuts anything new; what it frees, and what it
    // still holds when it ends, goes back to the stock.
    const std::size_t slabs = SmallObjectPool::slabBytes();
    std::set<void*> freed(blocks.begin(), blocks.end());
    std::thread user([&] {
        std::vector<void*> again = allocateMany(SmallObjectPool::kMaxLocalBlocks, kTestSize);
        for (void* block : again)
            EXPECT_EQ(freed.count(block), 1u);
        freeAll(again, kTestSize);
    });
    user.join();
    EXPECT_EQ(SmallObjectPool::slabBytes(), slabs);
    EXPECT_EQ(SmallObjectPool::sharedBlocks(kTestSize), before + SmallObjectPool::kMaxLocalBlocks);

    // The rest, still in this thread's list, is handed out here first.
    std::vector<void*> rest = allocateMany(10, kTestSize);
    for (void* block : rest)
        EXPECT_EQ(freed.count(block), 1u);
    freeAll(rest, kTestSize);
}

TEST(SmallObjectPoolTest, PooledEngineObjectsKeepTheirSize) {
    // The pool's base adds nothing to an object.
    EXPECT_EQ(sizeof(engine::Integer), 16u);
    EXPECT_EQ(sizeof(engine::Array), sizeof(engine::Ref) + sizeof(std::vector<engine::Ref*>));
    auto* value = new engine::Integer(7);
    auto* list = engine::Array::create();
    list->addObject(value);
    value->release();
    EXPECT_EQ(value->getReferenceCount(), 1u);
    EXPECT_EQ(static_cast<engine::Integer*>(list->objectAtIndex(0))->getValue(), 7);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
