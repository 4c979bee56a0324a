// A building bought in the shop, end to end on the new sample farm against the in-process loopback
// game server, on the virtual clock: dropped on free land with the finger that chose it, built under
// its construction clip with the countdown bubble over it, sped up or opened; a colliding or a
// cancelled drop sends nothing.
#include <gtest/gtest.h>

#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "world/ShowCreateTime.h"

namespace {

using buildings_test::BuildingsFixture;

constexpr int kFlowerBed = 10037;
constexpr int kOneTapSpeedUp = 1 << 7;

class ConstructionScenarioTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        connectLoopback();
        loadFarm("new");
        // A decoration that takes its time to build (the sample ones are ready at once).
        row(kFlowerBed)->buildTime = 20;
        row(kFlowerBed)->speedTime = 10;
        host_->notifyOption |= kOneTapSpeedUp;
        spot_ = freeSpot(2, 2, 60, 62);
        centreOn(static_cast<int>(spot_.x), static_cast<int>(spot_.y));
        stepFrames(1);
    }

    engine::Point spotOnScreen() const {
        return screenOf(static_cast<int>(spot_.x), static_cast<int>(spot_.y));
    }
    std::string spotText() const {
        return std::to_string(static_cast<int>(spot_.x)) + "," + std::to_string(static_cast<int>(spot_.y));
    }
    // What the shop does with the item the finger chose: the building follows that finger on the map.
    BuildingLayer* buyAt(const engine::Point& screen) {
        BuildingLayer* layer = BuildingManager::createBuildByConfig(row(kFlowerBed));
        layer->initWithBuildConfig(row(kFlowerBed));
        grid_->addNewBuild(layer, screen);
        touchBegan(screen);
        return layer;
    }
    // The building commands the server received, in order.
    std::vector<std::string> buildingCommands() const {
        std::vector<std::string> texts;
        for (const std::string& text : received()) {
            if (text.rfind("100", 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }

    engine::Point spot_;
};

TEST_F(ConstructionScenarioTest, ADroppedDecorationIsBuiltCountedDownAndOpened) {
    const int gold = host_->gold;
    BuildingLayer* bed = buyAt(spotOnScreen() + engine::Point(0, -40));
    touchMoved(spotOnScreen());
    touchEnded(spotOnScreen());
    ASSERT_NE(bed->getBuilding(), nullptr);
    const int oid = bed->getBuilding()->gid;
    EXPECT_EQ(host_->gold, gold - 40);
    EXPECT_TRUE(bed->isCreationBusy());
    EXPECT_EQ(bed->getCreationClip()->getName(), "building");
    EXPECT_TRUE(played("Building_Put.mp3"));
    EXPECT_TRUE(played("Construction01.mp3"));
    ASSERT_TRUE(settle());  // the purchase is answered before the countdown runs

    home_->showBuildCreateTime(bed);
    ShowCreateTime* bubble = home_->getCreateTimeView();
    ASSERT_NE(bubble, nullptr);
    bool closedInItsFrame = false;
    for (int frame = 0; frame < 30 * 25 && !closedInItsFrame; ++frame) {
        stepFrames(1);
        const bool over = bed->getBuilding()->needTimeToBuildFinish() == 0;
        ASSERT_EQ(home_->getCreateTimeView() == nullptr, over) << "frame " << frame;
        closedInItsFrame = over;
    }
    ASSERT_TRUE(closedInItsFrame);
    EXPECT_FALSE(bed->isCreationBusy());  // the clip's round has ended long since

    ASSERT_EQ(BuildingManager::getInstance()->finishBuildingCreate(bed), 1);
    EXPECT_TRUE(played("openBox.mp3"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(buildingCommands(),
              (std::vector<std::string>{"10000|10037," + spotText() + ",0", "10007|" + std::to_string(oid)}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(ConstructionScenarioTest, TheBubblesSpeedUpFinishesTheConstruction) {
    BuildingLayer* bed = buyAt(spotOnScreen());
    touchEnded(spotOnScreen());
    ASSERT_NE(bed->getBuilding(), nullptr);
    const int oid = bed->getBuilding()->gid;
    ASSERT_TRUE(settle());
    home_->showBuildCreateTime(bed);
    ShowCreateTime* bubble = home_->getCreateTimeView();
    ASSERT_NE(bubble, nullptr);
    stepFrames(1);
    const int money = host_->money;
    EXPECT_EQ(bubble->getShownPrice(), bed->getBuilding()->needMoneyToSpeedBuildFinish());
    EXPECT_GT(bubble->getShownPrice(), 0);
    MenuItemSingleImage* button = bubble->getSpeedUpButton();
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    EXPECT_EQ(host_->money, money - bubble->getShownPrice());
    EXPECT_EQ(bed->getBuilding()->status, Building::kBuilt);
    ASSERT_TRUE(settle());
    EXPECT_EQ(buildingCommands(),
              (std::vector<std::string>{"10000|10037," + spotText() + ",0", "10005|" + std::to_string(oid)}));
}

TEST_F(ConstructionScenarioTest, ACollidingOrCancelledDropSendsNothing) {
    const int gold = host_->gold;
    // Onto the castle.
    BuildingLayer* onCastle = buyAt(spotOnScreen());
    touchMoved(screenOf(61, 51));
    touchEnded(screenOf(61, 51));
    EXPECT_EQ(onCastle->getBuilding(), nullptr);
    EXPECT_TRUE(played("Building_Cancel.mp3"));
    // A touch the system takes away.
    BuildingLayer* cancelled = buyAt(spotOnScreen());
    touchCancelled(spotOnScreen());
    EXPECT_EQ(cancelled->getBuilding(), nullptr);
    stepSeconds(4);  // past the batch time
    ASSERT_TRUE(settle());
    EXPECT_TRUE(buildingCommands().empty());
    EXPECT_EQ(host_->gold, gold);
    EXPECT_EQ(grid_->getEntity(static_cast<int>(spot_.x), static_cast<int>(spot_.y)), nullptr);
}

}  // namespace
