#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "tests/world/WorldFixture.h"

namespace {

using world_test::WorldFixture;

class MoveAbleManagerTest : public WorldFixture {
protected:
    static MoveAbleManager* movers() { return MoveAbleManager::getInstance(); }
};

TEST_F(MoveAbleManagerTest, RoadsOverlapStrictly) {
    EXPECT_FALSE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {2, 0, 2, 2}));
    EXPECT_FALSE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {0, 2, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {1, 1, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({1, 1, 2, 2}, {0, 0, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({0, 0, 4, 4}, {1, 1, 1, 1}));

    // Entries with fewer than four parts are skipped; parts past the fourth are not read.
    settings()->initRoadInfo = "40:77:61:4;7:8;58:57:4:3:9";
    EXPECT_TRUE(movers()->checkInRoad(50, 76, 2, 2));
    EXPECT_FALSE(movers()->checkInRoad(50, 75, 2, 2));
    EXPECT_TRUE(movers()->checkInRoad(engine::Rect(61, 59, 1, 1)));
    EXPECT_FALSE(movers()->checkInRoad(7, 8, 1, 1));
}

TEST_F(MoveAbleManagerTest, RoadsAreReadAgainWhileNoneCame) {
    settings()->initRoadInfo = "";
    EXPECT_FALSE(movers()->checkInRoad(50, 50, 1, 1));
    settings()->initRoadInfo = "50:50:1:1";
    EXPECT_TRUE(movers()->checkInRoad(50, 50, 1, 1));
    // Once read they stay.
    settings()->initRoadInfo = "";
    EXPECT_TRUE(movers()->checkInRoad(50, 50, 1, 1));
}

TEST_F(MoveAbleManagerTest, NoBuildPointsCountWithBothFarEdges) {
    settings()->unplaceInfo = "12:10;5;58:56";
    EXPECT_TRUE(movers()->checkIsInSpecialArea({10, 10, 2, 2}));
    EXPECT_TRUE(movers()->checkIsInSpecialArea({12, 8, 2, 2}));
    EXPECT_FALSE(movers()->checkIsInSpecialArea({13, 10, 2, 2}));
    EXPECT_FALSE(movers()->checkIsInSpecialArea({10, 11, 2, 2}));
    EXPECT_TRUE(movers()->checkIsInSpecialArea({58, 56, 0, 0}));
}

TEST_F(MoveAbleManagerTest, TheCartsHomeIsBesideTheHostsOrderBoard) {
    makeGrid();
    // Without a host or a board: the tile under the middle of the screen.
    const engine::Point centre = GameMapUtil::getTheCenterTilePoint();
    EXPECT_EQ(centre, engine::Point(59, 53));
    EXPECT_EQ(movers()->getCarInitPosition(), centre);
    mox::Player* player = host();
    EXPECT_EQ(movers()->getCarInitPosition(), centre);
    building(1009, 4, 56, 72, player);
    EXPECT_EQ(movers()->getCarInitPosition(), engine::Point(58, 73));
    // Also while visiting.
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    EXPECT_EQ(movers()->getCarInitPosition(), engine::Point(58, 73));
    // The core reaches it through its seam.
    MoveAbleManagerSeam::install([] { return MoveAbleManager::getInstance(); });
    EXPECT_EQ(MoveAbleManagerSeam::get()->getCarInitPosition(), engine::Point(58, 73));
}

TEST_F(MoveAbleManagerTest, TheMoverList) {
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    movers()->removeMoveAnimal(engine::Node::create());
    movers()->removeAllMoveAnimal();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    movers()->addMoveAnimal(a);
    movers()->addMoveAnimal(b);
    ASSERT_NE(movers()->getMoveAnimalList(), nullptr);
    EXPECT_EQ(movers()->getMoveAnimalList()->count(), 2u);
    movers()->removeMoveAnimal(a);
    EXPECT_EQ(movers()->getMoveAnimalList()->objectAtIndex(0), b);
    movers()->removeAllMoveAnimal();
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    // A farm load empties it.
    movers()->addMoveAnimal(a);
    makeGrid()->initBuildList(nullptr);
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    EXPECT_FALSE(movers()->click({100, 100}));
}

}  // namespace
