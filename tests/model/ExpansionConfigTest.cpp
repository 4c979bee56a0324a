/*
 * Checks two things about a land area: whether a neighbouring area is still locked, and whether a
 * rectangle overlaps it. The fixture builds each 10 by 10 area from a small object tree and files
 * it in the configuration table, and the tests then ask the centre area, with the player's owned
 * ids deciding what counts as unlocked.
 */
#include "model/ExpansionConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::object;

namespace {

class ExpansionConfigTest : public PlayerFixture {
protected:
    ExpansionConfig* area(int id, int tx, int ty) {
        ExpansionConfig* row = ExpansionConfig::generateByAmf(object({{"gid", integer(id)},
                                                                      {"tx", integer(tx)},
                                                                      {"ty", integer(ty)},
                                                                      {"tw", integer(10)},
                                                                      {"th", integer(10)}}));
        // The key is the id as text; getRow with 91 finds the row through it.
        GameConfig::getConfig(ExpansionConfig::kTableName)->setObject(row, std::to_string(id));
        return row;
    }
};

TEST_F(ExpansionConfigTest, LockedNeighbours) {
    mox::Player* player = bareHost(10);
    // Far off the sample areas, so that only these three neighbour each other.
    ExpansionConfig* centre = area(90, 140, 140);
    area(91, 140, 150);
    area(92, 150, 140);
    EXPECT_TRUE(centre->hasLeftArea());
    EXPECT_TRUE(centre->hasRightArea());
    // Owning 91 and 92 turns both answers false, so the two methods report locked neighbours and
    // not merely existing ones.
    player->expansionIds = engine::Array::create();
    player->expansionIds->addObject(engine::Integer::create(91));
    player->expansionIds->addObject(engine::Integer::create(92));
    EXPECT_FALSE(centre->hasLeftArea());
    EXPECT_FALSE(centre->hasRightArea());
    EXPECT_TRUE(GameConfig::getRow<ExpansionConfig>(91)->isUnlock());
    EXPECT_FALSE(centre->isUnlock());
}

TEST_F(ExpansionConfigTest, TouchingEdgesDoNotOverlap) {
    ExpansionConfig* centre = area(90, 40, 40);
    // The area spans 40 to 50 in x. A rectangle starting at 50 shares just the edge, while one
    // starting at 49.5 reaches half a unit inside.
    EXPECT_FALSE(centre->checkIsInRect(engine::Rect{50, 45, 1, 1}));
    EXPECT_TRUE(centre->checkIsInRect(engine::Rect{49.5f, 45, 1, 1}));
}

}  // namespace
