#include "net/codec/MoxNodePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxASObject.h"

using mox::MoxASObject;
using mox::MoxNodePool;

namespace {

TEST(MoxNodePoolTest, ChunksGoBackWhenTheirNodesAreFreedOnAnotherThread) {
    engine::AutoreleasePool::current().drain();
    MoxNodePool::flush();
    const std::size_t before = MoxNodePool::bytesInUse();
    std::vector<MoxASObject*> nodes;
    std::thread maker([&nodes] {
        for (int i = 0; i < 10000; ++i) {
            MoxASObject* node = MoxASObject::objectWithInt(i);
            node->retain();
            nodes.push_back(node);
        }
    });
    maker.join();
    engine::AutoreleasePool::current().drain();
    EXPECT_GT(MoxNodePool::bytesInUse(), before + 4 * MoxNodePool::kChunkSize);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->getIntValue(), static_cast<int>(i));
    for (MoxASObject* node : nodes)
        node->release();
    MoxNodePool::flush();
    EXPECT_EQ(MoxNodePool::bytesInUse(), before);
    MoxNodePool::trim();  // the emptied chunks go back; new nodes take fresh ones
    EXPECT_EQ(MoxASObject::objectWithInt(7)->getIntValue(), 7);
    engine::AutoreleasePool::current().drain();
}

// A tree larger than a slab (2 MiB) has its next slabs populated ahead on a helper thread; trim()
// gives those back too, and one still being populated when trim() runs is not kept once it is done.
TEST(MoxNodePoolTest, TrimGivesBackTheMemoryPopulatedAheadOfALargeTree) {
    MoxNodePool::flush();
    MoxNodePool::trim();
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 2048; ++i) {  // 8 MiB
            auto* block = static_cast<unsigned char*>(MoxNodePool::allocate(MoxNodePool::kMaxBlock));
            std::memset(block, i & 0xFF, MoxNodePool::kMaxBlock);
            blocks.push_back(block);
        }
        // Right after the last new chunk was taken, while the helper is likely populating the next.
        MoxNodePool::trim();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // it is done by now
        EXPECT_EQ(MoxNodePool::bytesKept(), 0u) << "round " << round;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_EQ(blocks[i][0], i & 0xFF);
            ASSERT_EQ(blocks[i][MoxNodePool::kMaxBlock - 1], i & 0xFF);
        }
        for (unsigned char* block : blocks)
            MoxNodePool::free(block, MoxNodePool::kMaxBlock);
        MoxNodePool::flush();
        EXPECT_GT(MoxNodePool::bytesKept(), 0u);
        MoxNodePool::trim();
        EXPECT_EQ(MoxNodePool::bytesKept(), 0u);
    }
}

}  // namespace
