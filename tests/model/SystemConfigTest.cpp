#include "model/SystemConfig.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

class SystemConfigTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(SystemConfigTest, RowWithoutKeysHoldsTheDefaults) {
    SystemConfig* row = SystemConfig::generateByAmf(object({}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->gid, 1);
    EXPECT_EQ(row->tableName, "SystemConfig");
    EXPECT_EQ(row->commitTime, 3);
    EXPECT_EQ(row->showReqTime, 3);
    EXPECT_EQ(row->restartWaitTime, 30);
    EXPECT_EQ(row->tickTime, 0);
    EXPECT_EQ(row->carTransTime, 30);
    EXPECT_FLOAT_EQ(row->soundSeconds, 3.0f);
    EXPECT_EQ(row->noRechargeShowAdTime, 600);
    EXPECT_EQ(row->freeGold, 1);
    EXPECT_EQ(row->maxLevel, 99);
    EXPECT_EQ(row->showRateLevel, 100);
    EXPECT_EQ(row->shopIsVisible, 1);
    EXPECT_EQ(row->needLocalNotification, 1);
    EXPECT_EQ(row->zpCarLevelTime, 20);
    EXPECT_EQ(row->lipinkaMaxLimit, 40);
    EXPECT_EQ(row->getFreeMoneyMaxTime, 99);
    EXPECT_EQ(row->thanksCardTime, 30);
    EXPECT_EQ(row->canbuyHeadCount, 10);
    EXPECT_EQ(row->stage1Seconds, 10);
    EXPECT_EQ(row->stage2Seconds, 10);
    EXPECT_EQ(row->ysAnimalRate, 30);
    EXPECT_EQ(row->autoHideTime, 30);
    EXPECT_EQ(row->npcOrderWaitSeconds, 0);
    EXPECT_EQ(row->initObstacleInfo, "");
    EXPECT_EQ(row->cardRates, "");
}

TEST_F(SystemConfigTest, SoundSecondsIsANumberAndTheIdIsFixed) {
    struct Case {
        mox::MoxASObject* node;
        float expected;
    };
    const Case cases[] = {{text("2.5"), 2.5f}, {integer(4), 4.0f}, {number(1.25), 1.25f}, {null(), 0.0f}};
    for (const Case& c : cases) {
        SystemConfig* row = SystemConfig::generateByAmf(
            object({{"soundSeconds", c.node}, {"gid", integer(7)}, {"lockLevel", integer(5)}}));
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->soundSeconds, c.expected);
        EXPECT_EQ(row->gid, 1);
        EXPECT_EQ(row->lockLevel, 0);
    }
    SystemConfig* row = SystemConfig::generateByAmf(
        object({{"needLocalNotification", integer(0)}, {"commitTime", text("5")}, {"serverID", text("s1")}}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->needLocalNotification, 0);
    EXPECT_EQ(row->commitTime, 5);
    EXPECT_EQ(row->serverID, "s1");
}

}  // namespace
