#include "model/BuildingConfig.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

class BuildingConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameConfig::setHostLevelSource(nullptr);
        engine::AutoreleasePool::current().drain();
    }
};

TEST_F(BuildingConfigTest, ShopSubTabs) {
    BuildingConfig* row = BuildingConfig::generateByAmf(object({{"showSubType", integer(12)}}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getDefaultSubType(5), 3);
    EXPECT_EQ(row->getDefaultSubType(2), 0);
    EXPECT_TRUE(row->checkIsInSubType(0));
    EXPECT_FALSE(row->checkIsInSubType(2));
    EXPECT_TRUE(row->checkIsInSubType(3));
    EXPECT_TRUE(row->checkIsInSubType(4));
    EXPECT_FALSE(row->checkIsInSubType(40));
    row->showSubType = 0;
    EXPECT_EQ(row->getDefaultSubType(5), 0);
}

TEST_F(BuildingConfigTest, KindsOutputsAndLimits) {
    for (int id : {10048, 10049, 10052, 10053}) {
        BuildingConfig* row = BuildingConfig::generateByAmf(object({{"gid", integer(id)}}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isWeiQian(), id >= 10049 && id <= 10052) << id;
    }
    BuildingConfig* field =
        BuildingConfig::generateByAmf(object({{"gid", integer(10000)},
                                              {"type", integer(0)},
                                              {"output", array({integer(101), integer(102)})},
                                              {"numLimits", text("1:1;10:2")}}));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->checkCanOutPut(102));
    EXPECT_FALSE(field->checkCanOutPut(103));
    EXPECT_FALSE(field->checkCanRecyle());
    EXPECT_EQ(field->getMaxNum(), 0);  // no host player
    GameConfig::setHostLevelSource([] { return std::optional<int>(9); });
    EXPECT_EQ(field->getMaxNum(), 1);
    GameConfig::setHostLevelSource([] { return std::optional<int>(10); });
    EXPECT_EQ(field->getMaxNum(), 2);

    BuildingConfig* bare = BuildingConfig::generateByAmf(object({{"type", integer(4)}}));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->checkCanOutPut(101));
    EXPECT_TRUE(bare->checkCanRecyle());
    EXPECT_EQ(bare->getMaxNum(), -1);
}

}  // namespace
