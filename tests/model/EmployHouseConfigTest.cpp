/*
 * Checks how the tavern renews its list of adventurers for hire and what another slot costs. A
 * refresh takes the kinds the player's level allows and removes drawn ones until the list fits the
 * slots, so the random key moves once for each removal. The hiring state lives in the player's
 * employInfo, which a test must set up before the refresh.
 */
#include "model/EmployHouseConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/EmployInfo.h"
#include "model/NpcConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;

namespace {

class EmployHouseConfigTest : public PlayerFixture {
protected:
    EmployHouseConfig* tavern() { return GameConfig::getRow<EmployHouseConfig>(EmployHouseConfig::kRowId); }
};

std::vector<int> ints(engine::Array* list) {
    std::vector<int> values;
    for (engine::Ref* value : *list)
        values.push_back(static_cast<engine::Integer*>(value)->getValue());
    return values;
}

TEST_F(EmployHouseConfigTest, HireList) {
    struct Case {
        int level;
        std::vector<int> list;
        long long finalKey;
    };
    // Seven hireable kinds at level 20, four slots: three removal draws; level 9 has three, none.
    const Case cases[] = {{20, {30103, 30105, 30106, 30107}, 98767}, {9, {30101, 30102, 30103}, 12345}};
    for (const Case& c : cases) {
        mox::Player* player = bareHost(c.level);
        player->randomKey = 12345;
        player->employInfo =
            EmployInfo::generateByAmf(amftree::object({{"employNpcIndexInfo", amftree::text("0,2")}}));
        tavern()->refreshCanEmployNpc();
        EXPECT_EQ(ints(player->employInfo->canEmployNpcList.get()), c.list) << c.level;
        EXPECT_EQ(player->randomKey, c.finalKey);
        EXPECT_EQ(player->employInfo->lastEmployNpcRefreshTime, static_cast<int>(kNow));
        EXPECT_TRUE(player->employInfo->employNpcIndexInfo.empty());
    }
}

// Adventurer rows stored out of id order, with ids whose text order differs from their number order:
// the list is drawn from the ids in ascending numbers. Key 1 draws 41 rem 4 = 1: the second, 96, goes.
TEST_F(EmployHouseConfigTest, HireListIsDrawnFromTheIdsInAscendingOrder) {
    clearTable<NpcConfig>();
    // 97 has another type and is no candidate. In text order 9100 would be second and in stored
    // order 95, so dropping 96 proves the numeric order.
    for (int id : {9100, 95, 120, 96, 97})
        putRow(NpcConfig::generateByAmf(
            amftree::object({{"gid", integer(id)}, {"type", integer(id == 97 ? 2 : 1)}})));
    putRow(EmployHouseConfig::generateByAmf(
        amftree::object({{"gid", integer(EmployHouseConfig::kRowId)}, {"refreshEmployNpcNum", integer(3)}})));
    mox::Player* player = bareHost(20);
    player->randomKey = 1;
    player->employInfo = EmployInfo::generateByAmf(amftree::object({}));
    tavern()->refreshCanEmployNpc();
    EXPECT_EQ(ints(player->employInfo->canEmployNpcList.get()), (std::vector<int>{95, 120, 9100}));
    EXPECT_EQ(player->randomKey, 3);
}

TEST_F(EmployHouseConfigTest, WithoutHiringStateNothingIsDrawn) {
    mox::Player* player = bareHost(20);
    player->randomKey = 12345;
    // The host has no employInfo here, and the refresh must return before its first draw.
    tavern()->refreshCanEmployNpc();
    EXPECT_EQ(player->randomKey, 12345);
}

TEST_F(EmployHouseConfigTest, SlotPrice) {
    mox::Player* player = bareHost(20);
    player->employInfo = EmployInfo::generateByAmf(amftree::object({}));
    // Two initial slots, base 10, at most 6.
    for (auto [slots, price] : {std::pair{0, 10}, {2, 10}, {3, 20}, {5, 40}, {6, 0}}) {
        player->employInfo->maxEmployNpcNum = slots;
        EXPECT_EQ(tavern()->getAddNpcNeedMoney(), price) << slots;
    }
}

}  // namespace
