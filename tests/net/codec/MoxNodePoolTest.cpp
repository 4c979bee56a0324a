#include "net/codec/MoxNodePool.h"

#include <gtest/gtest.h>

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

}  // namespace
