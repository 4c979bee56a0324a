// The drag-to-operate overlay on the rich sample farm with a recording crop-field manager: one drag
// over many fields, seeds running out, other kinds, the harvest tool, an answer of 3 mid-drag, swipes
// over the strip, and the tutorial's second tries.
#include "world/OperateLayer.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/core/Clock.h"
#include "engine/scene/Sprite.h"
#include "model/Animal.h"
#include "model/ItemConfig.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/AnimalStatusBar.h"
#include "world/ItemSelectListLayer.h"
#include "world/TuDiManager.h"

namespace {

using buildings_test::BuildingsFixture;

constexpr int kWheat = 101;
constexpr int kHarvestTool = 901;
constexpr int kFarmland = 10000;

// A crop field's answers: a seed sows an empty field (spending the seed), the tool harvests a ripe
// one; an answer of 3 can be scripted for the n-th call.
class FieldManager : public TuDiManager {
public:
    std::vector<int> calls;
    std::size_t stopAt = 0;
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int) override {
        Building* field = layer->getBuilding();
        calls.push_back(field->gid);
        if (calls.size() == stopAt)
            return kStopDrag;
        mox::Player* host = GameData::getInstance()->getPlayer();
        if (item->gid == kHarvestTool && field->status == Building::kRipe) {
            field->status = Building::kIdle;
            return kOperated;
        }
        if (item->gid != kHarvestTool && field->status == Building::kIdle && host->getItems(item->gid) > 0) {
            host->useItems(item->gid, 1, false);
            field->status = Building::kProducing;
            return kOperated;
        }
        return kNothingDone;
    }
};

class OperateLayerTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        manager_ = new FieldManager();
        TuDiManager::replaceInstance(manager_);
        loadFarm("rich");
        // Five empty fields in a row, side by side, on open land.
        int next = 2000;
        for (int i = 0; i < 5; ++i) {
            Building* field = Building::create(kFarmland, next++, 0);
            field->tx = 63 + 2 * i;
            field->ty = 71;
            ASSERT_TRUE(grid_->checkRegionPlaceable(field->tx, field->ty, 2, 2));
            field->status = Building::kIdle;
            host_->addBuilding(field);
            BuildingLayer* layer = BuildingManager::createBuild(field);
            layer->initWithBuild(field);
            grid_->addBuildWithoutCheck(layer);
            fields_.push_back(field->gid);
        }
        centreOn(67, 70);
        stepFrames(1);
    }

    static engine::Array* items(std::vector<int> ids) {
        engine::Array* list = engine::Array::create();
        for (int id : ids)
            list->addObject(GameConfig::getRow<ItemConfig>(id));
        return list;
    }
    // The overlay over the first field, settled (the map may scroll to bring the strip on screen).
    OperateLayer* open(engine::Array* offered) {
        home_->showOperateLayer(layerOf(fields_[0]), offered, 0);
        stepSeconds(0.6);
        return home_->getOperateLayer();
    }
    // The middle of a strip cell on screen.
    static engine::Point cellOf(OperateLayer* overlay, int index) {
        ItemNameWithNum* cell = overlay->getStrip()->getCells().at(static_cast<std::size_t>(index));
        return overlay->getStrip()->convertToWorldSpace(
            cell->getPosition() +
            engine::Point(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
    }
    engine::Point fieldOnScreen(std::size_t i) const {
        BuildingLayer* field = layerOf(fields_[i]);
        return screenOf(field->getTileX(), field->getTileY(), 2, 2);
    }
    // Presses a cell and drags its icon over the given fields.
    void drag(OperateLayer* overlay, int cell, const std::vector<std::size_t>& over) {
        touchBegan(cellOf(overlay, cell));
        for (std::size_t i : over)
            touchMoved(fieldOnScreen(i));
    }

    FieldManager* manager_ = nullptr;
    std::vector<int> fields_;
};

TEST_F(OperateLayerTest, OneDragSowsEveryFieldItPassesAndTheOverlayClosesOnLift) {
    host_->addItems(kWheat, 10 - host_->getItems(kWheat), false);
    OperateLayer* overlay = open(items({kWheat, kHarvestTool}));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getStrip()->isVisible());
    drag(overlay, 0, {0});
    EXPECT_FALSE(overlay->getContainer()->isVisible());  // gone after the first success
    drag(overlay, 0, {});
    for (std::size_t i = 1; i < 5; ++i)
        touchMoved(fieldOnScreen(i));
    EXPECT_EQ(manager_->calls, fields_);
    EXPECT_EQ(host_->getItems(kWheat), 5);
    EXPECT_EQ(overlay->getOperations(), 5);
    touchEnded(fieldOnScreen(4));
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
}

TEST_F(OperateLayerTest, SeedsRunningOutStopTheSowingWithoutAWindow) {
    host_->addItems(kWheat, 3 - host_->getItems(kWheat), false);
    OperateLayer* overlay = open(items({kWheat}));
    drag(overlay, 0, {0, 1, 2, 3, 4});
    EXPECT_EQ(manager_->calls, std::vector<int>(fields_.begin(), fields_.begin() + 3));
    EXPECT_EQ(host_->getItems(kWheat), 0);
    EXPECT_TRUE(windows_->calls.empty());
    touchEnded(fieldOnScreen(4));
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
}

TEST_F(OperateLayerTest, TheHarvestToolNeverRunsOutAndOtherKindsAreLeftAlone) {
    for (int gid : fields_)
        layerOf(gid)->getBuilding()->status = Building::kRipe;
    host_->addItems(kHarvestTool, -host_->getItems(kHarvestTool), false);
    OperateLayer* overlay = open(items({kWheat, kHarvestTool}));
    // An apple tree beside the fields, of another kind: never handed the item.
    Building* tree = Building::create(10020, 2100, 0);
    tree->tx = 73;
    tree->ty = 71;
    host_->addBuilding(tree);
    BuildingLayer* treeLayer = BuildingManager::createBuild(tree);
    treeLayer->initWithBuild(tree);
    grid_->addBuildWithoutCheck(treeLayer);
    drag(overlay, 1, {0, 1, 2, 3, 4});
    touchMoved(screenOf(73, 71, 2, 2));
    EXPECT_EQ(manager_->calls, fields_);
    touchEnded(screenOf(73, 71, 2, 2));
}

// A window opened mid-drag (an answer of 3) closes the overlay at once, from inside its own touch.
TEST_F(OperateLayerTest, AnswerThreeClosesTheOverlayMidDrag) {
    host_->addItems(kWheat, 10, false);
    manager_->stopAt = 2;
    OperateLayer* overlay = open(items({kWheat}));
    drag(overlay, 0, {0, 1});
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
    touchMoved(fieldOnScreen(2));
    touchEnded(fieldOnScreen(2));
    stepFrames(2);
    EXPECT_EQ(manager_->calls, std::vector<int>(fields_.begin(), fields_.begin() + 2));
}

TEST_F(OperateLayerTest, ReleasingWithoutReachingABuildingKeepsTheOverlayOpen) {
    OperateLayer* overlay = open(items({kWheat}));
    const engine::Point cell = cellOf(overlay, 0);
    touchBegan(cell);
    EXPECT_NE(overlay->getIcon(), nullptr);
    const engine::Point spot = freeSpot(1, 1, 70, 74);
    const engine::Point ground = screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y));
    touchMoved(ground);
    touchEnded(ground);
    EXPECT_EQ(home_->getOperateLayer(), overlay);
    EXPECT_EQ(overlay->getIcon(), nullptr);
}

// An item whose row has gone from the table cannot be dragged; the press on its cell is the strip's.
TEST_F(OperateLayerTest, AnItemWithoutARowShowsNoIcon) {
    OperateLayer* overlay = open(items({kWheat}));
    GameConfig::getConfig(ItemConfig::kTableName)->removeObjectForKey(std::to_string(kWheat));
    touchBegan(cellOf(overlay, 0));
    EXPECT_EQ(overlay->getIcon(), nullptr);
    EXPECT_EQ(overlay->getDraggedItem(), 0);
    touchMoved(fieldOnScreen(0));
    touchEnded(fieldOnScreen(0));
    EXPECT_TRUE(manager_->calls.empty());
    EXPECT_EQ(home_->getOperateLayer(), overlay);
}

TEST_F(OperateLayerTest, QuickSwipesTurnTheStripsPages) {
    // Twelve items: three pages, the last with two.
    OperateLayer* overlay = open(items({101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 301, 302}));
    ItemSelectListLayer* strip = overlay->getStrip();
    ASSERT_EQ(strip->getPageCount(), 3);
    ASSERT_NE(strip->getPager(), nullptr);
    struct Swipe {
        float dx, dy;
        double seconds;
        int page;
    };
    const Swipe swipes[] = {
        {-60, 0, 0.4, 1},                     // left: next page
        {-60, 0, 0.6, 1},                     // too slow
        {-60, 50, 0.3, 1},                    // too far across
        {-50, 0, 0.3, 1},                     // too short
        {-60, 49, 0.3, 2}, {-60, 0, 0.3, 0},  // wraps to the first
        {60, 0, 0.3, 2},                      // right: the previous, wrapping to the last
    };
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy) + " in " + std::to_string(s.seconds));
        const engine::Point start = strip->convertToWorldSpace(engine::Point(250, 128));  // above the cells
        touchBegan(start);
        clock().advance(s.seconds);
        touchEnded(start + engine::Point(s.dx, s.dy));
        EXPECT_EQ(strip->getCurrentPage(), s.page);
    }
    int visible = 0;
    for (ItemNameWithNum* cell : strip->getCells())
        visible += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 2);
    EXPECT_EQ(strip->getCells()[0]->getCid(), 301);
    EXPECT_EQ(strip->getMarker()->getPosition(), engine::Point(45 + 2 * 26, 5));
}

TEST_F(OperateLayerTest, AnEmptyListShowsNoStripAndTakesNoTouches) {
    OperateLayer* overlay = open(items({}));
    EXPECT_FALSE(overlay->getStrip()->isVisible());
    EXPECT_EQ(overlay->getStrip()->getPageCount(), 0);
    manager_->calls.clear();
    tap(screenOf(65, 74));                         // the map gets it, on open ground
    EXPECT_EQ(home_->getOperateLayer(), nullptr);  // a map tap closes the home screen's panels
}

TEST_F(OperateLayerTest, TutorialFieldStepsLetTheDragBeTriedAgain) {
    tutorial_->subStage = 1;
    for (int gid : fields_)
        layerOf(gid)->getBuilding()->status = Building::kProducing;  // nothing to sow
    host_->addItems(kWheat, 5, false);
    OperateLayer* overlay = open(items({kWheat}));
    drag(overlay, 0, {0});
    touchEnded(fieldOnScreen(0));
    EXPECT_EQ(home_->getOperateLayer(), overlay);
    EXPECT_TRUE(overlay->getContainer()->isVisible());
    EXPECT_FALSE(overlay->hasReached());
    EXPECT_TRUE(tutorial_->calls.empty());
    layerOf(fields_[1])->getBuilding()->status = Building::kIdle;
    drag(overlay, 0, {1});
    touchEnded(fieldOnScreen(1));
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"next"});
}

// The served animal's status bar stands under the animal's tile, inside the window, and is ticked by
// the home screen.
TEST_F(OperateLayerTest, AnAnimalsStatusBarStandsUnderItsTileAndTicks) {
    auto* coop = dynamic_cast<AnimalBuildLayer*>(layerOf(130));
    ASSERT_NE(coop, nullptr);
    home_->showOperateLayer(coop, items({301}), 132);  // the eating chicken, mode 1
    OperateLayer* overlay = home_->getOperateLayer();
    ASSERT_NE(overlay, nullptr);
    AnimalStatusBar* bar = overlay->getStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getAnimalSprite(), coop->getAnimalByOid(132));
    const engine::Point at = overlay->getContainer()->convertToWorldSpace(bar->getPosition());
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    coop->getAnimalByOid(132)->getAnimal()->status = Animal::kReady;
    home_->tick(0.5f);
    EXPECT_EQ(bar->getProgress(), 1.0f);
    home_->hideChild();
}

}  // namespace
