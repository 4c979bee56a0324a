// The wild animals on the rich sample farm ("ysAnimalRate" 30): the spawn draws, the flights, the
// walks along the path finder's ways, the run after a tap and the end of their lives.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/SystemConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/MoversFixture.h"

namespace {

using movers_test::MoversFixture;

class MoveAbleSpriteWildTest : public MoversFixture {
protected:
    std::map<int, int> countByType() {
        std::map<int, int> counts;
        for (MoveAbleSprite* animal : figures(MoveAbleSprite::kWildAnimal))
            ++counts[animal->getWildType()];
        return counts;
    }
    MoveAbleSprite* firstOfType(int type) {
        for (MoveAbleSprite* animal : figures(MoveAbleSprite::kWildAnimal)) {
            if (animal->getWildType() == type)
                return animal;
        }
        return nullptr;
    }
    static std::string clipOf(const MoveAbleSprite* mover) {
        return mover->getClip() ? mover->getClip()->getName() : "";
    }
};

TEST_F(MoveAbleSpriteWildTest, ASpawnBringsEachDrawnTypeInItsNumber) {
    script(0, 100, {3, 5, 2, 1, 2});
    loadTicking("rich");
    EXPECT_EQ(countByType(), (std::map<int, int>{{0, 3}, {1, 5}, {2, 2}, {3, 1}, {4, 2}}));
    for (MoveAbleSprite* animal : figures(MoveAbleSprite::kWildAnimal)) {
        if (animal->getWildType() < MoveAbleSprite::kFirstWalkingType) {
            EXPECT_EQ(animal->getZOrder(), MoveAbleSprite::kFlyingOrder);
            EXPECT_GT(animal->numberOfRunningActions(), 0u);  // flying from the start
        }
    }
    // The next spawn waits 1800 s on this farm; then it draws again.
    stepSeconds(1);
    const double first = movers()->getLastWildAnimalTime();
    advance(1799 - 1);
    stepFrames(1);
    EXPECT_EQ(movers()->getLastWildAnimalTime(), first);
    script(0, 100, {99, 99, 99, 99, 99});
    advance(2);
    stepFrames(1);
    EXPECT_GT(movers()->getLastWildAnimalTime(), first);
    EXPECT_TRUE(scripted_[std::make_pair(0, 100)].empty());
}

TEST_F(MoveAbleSpriteWildTest, EachTypeComesWhenItsDrawIsAtMostTheRate) {
    // 31 draws in 100 come: 0 to 30.
    script(0, 100, {30, 31, 0, 99, 100});
    loadTicking("rich");
    EXPECT_EQ(countByType(), (std::map<int, int>{{0, 3}, {2, 2}}));
    // A farm load resets the clock: the next tick draws again.
    script(0, 100, {99, 99, 99, 99, 0});
    grid_->initBuildList(host_->buildList.get());
    EXPECT_EQ(movers()->getLastWildAnimalTime(), 0);
    for (int i = 0; i < 64 && grid_->getLoadingPhase() != 5; ++i)
        grid_->tick(0);
    EXPECT_EQ(countByType(), (std::map<int, int>{{4, 2}}));
}

TEST_F(MoveAbleSpriteWildTest, AWalkerWalksItsWaypointsAndATapMakesItRun) {
    script(0, 100, {99, 99, 99, 99, 0});  // two mice
    loadTicking("rich");
    MoveAbleSprite* mouse = firstOfType(4);
    ASSERT_NE(mouse, nullptr);
    stepFrames(1);
    EXPECT_TRUE(mouse->isMoving());
    EXPECT_EQ(mouse->getMoveMode(), MoveAbleSprite::kWalk);
    EXPECT_EQ(clipOf(mouse), "walk");
    // Its drawing order follows the tile under it, 10 points up.
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        if (mouse->isMoving()) {
            const engine::Point tile =
                GameMapUtil::tilePosFromMapPostion(mouse->getPosition() + engine::Point(0, 10), false);
            EXPECT_EQ(mouse->getZOrder(), GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, 1, 1)));
        }
    }
    EXPECT_TRUE(mouse->onClick());
    EXPECT_EQ(mouse->getMoveMode(), MoveAbleSprite::kRun);
    if (!mouse->getWaypoints().empty()) {
        EXPECT_EQ(clipOf(mouse), "run");
        // A run goes waypoint by waypoint at the walking pace.
        const engine::Point goal = GameMapUtil::layerLocationFromTilePos(mouse->getWaypoints().front());
        const engine::Point from = mouse->getPosition();
        stepSeconds(MoveAbleManager::needTimeToMove(0, from, goal, 1) + 0.05);
        if (mouse->getWaypoints().size() > 1) {
            EXPECT_NEAR(mouse->getPosition().distance(goal), 0, 20);
        }
    }
    EXPECT_TRUE(mouse->isMoving());
}

TEST_F(MoveAbleSpriteWildTest, ATappedFlyerIsTakenAndFliesOn) {
    script(0, 100, {0, 99, 99, 99, 99});
    loadTicking("rich");
    MoveAbleSprite* butterfly = firstOfType(0);
    ASSERT_NE(butterfly, nullptr);
    const std::size_t actions = butterfly->numberOfRunningActions();
    EXPECT_TRUE(butterfly->onClick());
    EXPECT_EQ(butterfly->numberOfRunningActions(), actions);
    EXPECT_FALSE(butterfly->isMoving());
}

// The life timer removes the animal from the list and the map whatever it is doing (here: running
// from a tap); it stays alive through its own timer's call.
TEST_F(MoveAbleSpriteWildTest, AMouseLeavesAfterItsLifeEvenWhileRunning) {
    script(0, 100, {99, 99, 99, 99, 0});
    loadTicking("rich");
    std::vector<MoveAbleSprite*> mice = figures(MoveAbleSprite::kWildAnimal);
    ASSERT_EQ(mice.size(), 2u);
    engine::RefPtr<MoveAbleSprite> watched(mice[0]);
    stepSeconds(179);
    watched->onClick();
    EXPECT_EQ(watched->getMoveMode(), MoveAbleSprite::kRun);
    stepSeconds(1.1);
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_TRUE(figures(MoveAbleSprite::kWildAnimal).empty());
}

}  // namespace
