/*
 * Checks how the settings row is filled from an AMF object: what a field holds when its key is
 * absent, and what it takes from a key that is sent. The first test ties keys to fields in two
 * tables and compares a row built from an empty object with one built from all the listed keys.
 * The second covers conversions between AMF types and fields that ignore what is sent. Rows are
 * used until a test ends, so the autorelease pool is drained only afterwards.
 */
#include "model/SystemConfig.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

class SystemConfigTest : public ::testing::Test {
protected:
    // GoogleTest calls this even when an ASSERT has ended the test body early, so objects left in
    // the pool do not reach the next test. Draining inside a test could free rows that are still
    // being compared.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

// Every key of the row: its default when the key is absent, and the value it reads when sent.
TEST_F(SystemConfigTest, EveryKeyHasItsDefaultAndReadsItsSentValue) {
    struct IntKey {
        const char* key;
        // A pointer to member, so that one loop can read the same field from both rows.
        int SystemConfig::*field;
        int defaultValue;
    };
    const IntKey intKeys[] = {
        {"freeGold", &SystemConfig::freeGold, 1},
        {"needBackKey", &SystemConfig::needBackKey, 1},
        {"rouletteNeedMoney", &SystemConfig::rouletteNeedMoney, 0},
        {"maxLevel", &SystemConfig::maxLevel, 99},
        {"showAD", &SystemConfig::showAD, 0},
        {"showRateLevel", &SystemConfig::showRateLevel, 100},
        {"facebookEnable", &SystemConfig::facebookEnable, 0},
        {"showReward", &SystemConfig::showReward, 0},
        {"updateTime", &SystemConfig::updateTime, 0},
        {"userDymanicSeconds", &SystemConfig::userDymanicSeconds, 0},
        {"shopIsVisible", &SystemConfig::shopIsVisible, 1},
        {"startTx", &SystemConfig::startTx, 0},
        {"startTy", &SystemConfig::startTy, 0},
        {"initTW", &SystemConfig::initTW, 0},
        {"initTH", &SystemConfig::initTH, 0},
        {"unlockLevelForStar", &SystemConfig::unlockLevelForStar, 0},
        {"orderCoolSeconds", &SystemConfig::orderCoolSeconds, 0},
        {"orderSpeedCancelTime", &SystemConfig::orderSpeedCancelTime, 0},
        {"npcOrderUnlockLevel", &SystemConfig::npcOrderUnlockLevel, 0},
        {"npcOrderCoolSeconds", &SystemConfig::npcOrderCoolSeconds, 0},
        {"carTransTime", &SystemConfig::carTransTime, 30},
        {"npcExploreSpeedTime", &SystemConfig::npcExploreSpeedTime, 0},
        {"cloverAddition", &SystemConfig::cloverAddition, 0},
        {"npcRecoverMoney", &SystemConfig::npcRecoverMoney, 0},
        {"moneyToGold", &SystemConfig::moneyToGold, 0},
        {"friendLimit", &SystemConfig::friendLimit, 0},
        {"extendFriendMoney", &SystemConfig::extendFriendMoney, 0},
        {"limitOrderNeedMoney", &SystemConfig::limitOrderNeedMoney, 0},
        {"needLocalNotification", &SystemConfig::needLocalNotification, 1},
        {"levelForBuildGuild", &SystemConfig::levelForBuildGuild, 0},
        {"levelForJoinGuild", &SystemConfig::levelForJoinGuild, 0},
        {"buildGuildGold", &SystemConfig::buildGuildGold, 0},
        {"buildGuildMoney", &SystemConfig::buildGuildMoney, 0},
        {"guildMaxLevel", &SystemConfig::guildMaxLevel, 0},
        {"buyHeadMoney", &SystemConfig::buyHeadMoney, 0},
        {"zpCarLevelTime", &SystemConfig::zpCarLevelTime, 20},
        {"npcOrderWaitSeconds", &SystemConfig::npcOrderWaitSeconds, 0},
        {"lipinkaMaxLimit", &SystemConfig::lipinkaMaxLimit, 40},
        {"showPlayerDetail", &SystemConfig::showPlayerDetail, 0},
        {"getFreeMoneyMaxTime", &SystemConfig::getFreeMoneyMaxTime, 99},
        {"thanksCardTime", &SystemConfig::thanksCardTime, 30},
        {"canbuyHeadCount", &SystemConfig::canbuyHeadCount, 10},
        {"stage1Seconds", &SystemConfig::stage1Seconds, 10},
        {"stage2Seconds", &SystemConfig::stage2Seconds, 10},
        {"ysAnimalRate", &SystemConfig::ysAnimalRate, 30},
        {"autoHideTime", &SystemConfig::autoHideTime, 30},
        {"tickTime", &SystemConfig::tickTime, 0},
        {"commitTime", &SystemConfig::commitTime, 3},
        {"showReqTime", &SystemConfig::showReqTime, 3},
        {"restartWaitTime", &SystemConfig::restartWaitTime, 30},
        {"noRechargeShowAdTime", &SystemConfig::noRechargeShowAdTime, 600},
    };
    struct TextKey {
        const char* key;
        std::string SystemConfig::*field;
    };
    const TextKey textKeys[] = {
        {"serverID", &SystemConfig::serverID},
        {"initRoadInfo", &SystemConfig::initRoadInfo},
        {"initObstacleInfo", &SystemConfig::initObstacleInfo},
        {"orderLimits", &SystemConfig::orderLimits},
        {"npcOrderNums", &SystemConfig::npcOrderNums},
        {"unplaceInfo", &SystemConfig::unplaceInfo},
        {"cardRates", &SystemConfig::cardRates},
    };
    // 51 integers and 7 texts plus one make 59. Adding a key to either table means raising this
    // number too, and a line lost by accident fails here.
    ASSERT_EQ(std::size(intKeys) + std::size(textKeys) + 1, 59u);  // and "soundSeconds"

    SystemConfig* defaults = SystemConfig::generateByAmf(object({}));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->gid, 1);
    EXPECT_EQ(defaults->tableName, "SystemConfig");
    EXPECT_FLOAT_EQ(defaults->soundSeconds, 3.0f);

    // Each key sent with a value of its own: 1000 plus its place, its name as text, 2.5 seconds.
    std::vector<std::pair<std::string, mox::MoxASObject*>> members;
    // The values run from 1000 to 1050, so no two keys share one and none equals a default, the
    // largest of which is 600. A key read into the wrong field, or not read at all, therefore
    // shows: carTransTime, at place 20, must go from 30 to 1020.
    for (std::size_t i = 0; i < std::size(intKeys); ++i)
        members.emplace_back(intKeys[i].key, integer(1000 + static_cast<int>(i)));
    for (const TextKey& k : textKeys)
        members.emplace_back(k.key, text(std::string(k.key) + "-sent"));
    members.emplace_back("soundSeconds", number(2.5));
    SystemConfig* sent = SystemConfig::generateByAmf(object(members));
    ASSERT_NE(sent, nullptr);
    for (std::size_t i = 0; i < std::size(intKeys); ++i) {
        // Names the key in a failure message, since every pass of the loop runs the same two
        // checks.
        SCOPED_TRACE(intKeys[i].key);
        EXPECT_EQ(defaults->*intKeys[i].field, intKeys[i].defaultValue);
        EXPECT_EQ(sent->*intKeys[i].field, 1000 + static_cast<int>(i));
    }
    // The texts all default to the empty string, so their table has no column for it.
    for (const TextKey& k : textKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(defaults->*k.field, "");
        EXPECT_EQ(sent->*k.field, std::string(k.key) + "-sent");
    }
    EXPECT_FLOAT_EQ(sent->soundSeconds, 2.5f);
}

TEST_F(SystemConfigTest, SoundSecondsIsANumberAndTheIdIsFixed) {
    struct Case {
        mox::MoxASObject* node;
        float expected;
    };
    // Text, integer and number all convert to the float. A null that is sent counts as a value and
    // gives 0, whereas an absent key leaves the default of 3.
    const Case cases[] = {{text("2.5"), 2.5f}, {integer(4), 4.0f}, {number(1.25), 1.25f}, {null(), 0.0f}};
    for (const Case& c : cases) {
        SystemConfig* row = SystemConfig::generateByAmf(
            object({{"soundSeconds", c.node}, {"gid", integer(7)}, {"lockLevel", integer(5)}}));
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->soundSeconds, c.expected);
        // The sent 7 and 5 have no effect: gid stays at 1 and lockLevel at 0.
        EXPECT_EQ(row->gid, 1);
        EXPECT_EQ(row->lockLevel, 0);
    }
    SystemConfig* row = SystemConfig::generateByAmf(
        object({{"needLocalNotification", integer(0)}, {"commitTime", text("5")}, {"serverID", text("s1")}}));
    ASSERT_NE(row, nullptr);
    // A sent 0 must replace the default 1 and not be taken for an absent key.
    EXPECT_EQ(row->needLocalNotification, 0);
    // Integer fields accept text as well: "5" replaces the default 3.
    EXPECT_EQ(row->commitTime, 5);
    EXPECT_EQ(row->serverID, "s1");
}

}  // namespace
