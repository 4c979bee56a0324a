// The map grid's touch side on the rich sample farm, with real touches through the dispatcher on the
// virtual clock: taps, the long press, edit mode with its overlay, add mode, edge scrolling, the double
// tap and locked land.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "model/FeedAnimalConfig.h"
#include "tests/world/BuildingsFixture.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/FunctionBuildManager.h"
#include "world/GarnishBuildManager.h"
#include "world/MapEditLayer.h"
#include "world/MapScrollView.h"

namespace {

using buildings_test::BuildingsFixture;
using mox::GridLayer;

constexpr int kBench = 147;   // a 2 x 2 decoration at (66, 69)
constexpr int kFence = 148;   // a 1 x 1 decoration at (68, 69)
constexpr int kCastle = 101;  // the achievement board, 3 x 3 at (60, 50): moves, never turns
constexpr int kCoop = 130;    // the chicken coop, 4 x 4 at (53, 57)

// Taps handed to the kinds, recorded: the base kind's (castle, coop), the decorations' (bench,
// fence) and the function buildings' share one record.
struct Taps {
    std::vector<int> clicks;
    bool refuseStore = false;
};

template <typename Kind>
class RecordingManager : public Kind {
public:
    explicit RecordingManager(Taps* taps) : taps_(taps) {}
    void onClick(BuildingLayer* layer, const engine::Point&) override {
        taps_->clicks.push_back(layer->getBuilding() ? layer->getBuilding()->gid : 0);
    }
    int changeBuildInfo(BuildingLayer* layer, int how) override {
        return how == BuildingManager::kStore && taps_->refuseStore ? 0 : Kind::changeBuildInfo(layer, how);
    }

private:
    Taps* taps_;
};

class GridLayerTouchTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        BuildingManager::replaceInstance(new RecordingManager<BuildingManager>(&taps_));
        GarnishBuildManager::replaceInstance(new RecordingManager<GarnishBuildManager>(&taps_));
        FunctionBuildManager::replaceInstance(new RecordingManager<FunctionBuildManager>(&taps_));
    }

    void loadRich() {
        loadFarm("rich");
        centreOn(66, 66);
        stepFrames(1);
    }

    // A long press on a tile until edit mode begins.
    void longPress(int x, int y) {
        touchBegan(screenOf(x, y));
        stepSeconds(GridLayer::kLongPressWait + GridLayer::kLongPressFill + 0.1);
    }
    // Where an edit button is on screen.
    engine::Point buttonOf(int op) {
        MapEditLayer* overlay = grid_->getEditLayer();
        EXPECT_NE(overlay, nullptr);
        if (!overlay)
            return {};
        for (engine::Ref* object : overlay->getButtons()->snapshot()) {
            auto* button = static_cast<engine::Node*>(object);
            if (button->getTag() == op)
                return overlay->convertToWorldSpace(button->getPosition());
        }
        ADD_FAILURE() << "no button " << op;
        return {};
    }
    // A tap on open ground, beside every building.
    void tapAway() {
        const engine::Point ground = openGround();
        tap(screenOf(static_cast<int>(ground.x), static_cast<int>(ground.y)));
        stepFrames(1);
    }
    engine::Point groundOnScreen() const {
        const engine::Point ground = openGround();
        return screenOf(static_cast<int>(ground.x), static_cast<int>(ground.y));
    }
    std::size_t commandCount() const { return queued().size(); }

    Taps taps_;
};

TEST_F(GridLayerTouchTest, AFingerThatTravelsThirtyPointsStillTaps) {
    loadRich();
    struct Case {
        engine::Point travel;
        bool taps;
    };
    for (const Case& c :
         {Case{{0, 30}, true}, Case{{0, 30.9f}, true}, Case{{0, 31}, false}, Case{{-30, 0}, true},
          Case{{30.9f, 0}, true}, Case{{31, 0}, false}, Case{{-31, 0}, false}, Case{{30, -30}, true}}) {
        SCOPED_TRACE(testing::Message() << c.travel.x << "," << c.travel.y);
        const engine::Point start = screenOf(66, 69);
        touchBegan(start);
        touchMoved(start + c.travel);
        EXPECT_EQ(grid_->isTapArmed(), c.taps);
        EXPECT_EQ(grid_->isLongPressPending(), c.taps);
        touchCancelled(start + c.travel);
    }
    // A tap on a building hands it to the kind; the cancelled touches tapped nothing.
    EXPECT_TRUE(taps_.clicks.empty());
    tap(screenOf(66, 69));
    EXPECT_EQ(taps_.clicks, std::vector<int>{kBench});
}

TEST_F(GridLayerTouchTest, TouchesAreRefusedWhileATutorialStepRuns) {
    loadRich();
    tutorial_->subStage = 5;
    tap(screenOf(66, 69));
    EXPECT_TRUE(taps_.clicks.empty());
    tutorial_->subStage = 0;
    tap(screenOf(66, 69));
    EXPECT_EQ(taps_.clicks, std::vector<int>{kBench});
}

TEST_F(GridLayerTouchTest, LongPressShowsTheBarAfterHalfASecondAndEntersEditModeWhenItIsFull) {
    loadRich();
    BuildingLayer* bench = layerOf(kBench);
    touchBegan(screenOf(66, 69));
    stepSeconds(0.4);
    EXPECT_EQ(grid_->getProgressBar(), nullptr);
    stepSeconds(0.2);
    ASSERT_NE(grid_->getProgressBar(), nullptr);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    stepSeconds(1.0);
    EXPECT_EQ(grid_->getMode(), GridLayer::kEditMode);
    ASSERT_NE(grid_->getSelectedLayer(), nullptr);
    EXPECT_EQ(grid_->getSelectedLayer(), bench);
    EXPECT_EQ(grid_->getProgressBar(), nullptr);
    EXPECT_TRUE(played(GridLayer::kGetSound));
    // The edited building stands above everything with its tint, its tiles free.
    EXPECT_EQ(layerOf(kBench), nullptr);
    EXPECT_EQ(grid_->getSelectedLayer()->getZOrder(), GridLayer::kEditingOrder);
    EXPECT_NE(grid_->getSelectedLayer()->getTileTint(), nullptr);
    EXPECT_EQ(grid_->getEntity(66, 69), nullptr);
    touchEnded(screenOf(66, 69));
    EXPECT_EQ(grid_->getMode(), GridLayer::kEditMode);  // the finger that long-pressed leaves it be

    // Lifting before the bar is full cancels the press.
    tapAway();
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    touchBegan(screenOf(66, 69));
    stepSeconds(1.0);
    ASSERT_NE(grid_->getProgressBar(), nullptr);
    touchEnded(screenOf(66, 69));
    EXPECT_EQ(grid_->getProgressBar(), nullptr);
    stepSeconds(1.0);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
}

TEST_F(GridLayerTouchTest, EditModeMovesTheBuildingOnlyPastTheTapDistanceAndStoresItsNewPlace) {
    loadRich();
    longPress(66, 69);
    ASSERT_EQ(grid_->getMode(), GridLayer::kEditMode);
    ASSERT_NE(grid_->getSelectedLayer(), nullptr);
    const engine::Point target = freeSpot(2, 2);
    const engine::Point to = screenOf(static_cast<int>(target.x), static_cast<int>(target.y));
    touchMoved(to);  // leaves the tap distance: the building does not follow yet
    EXPECT_EQ(grid_->getSelectedLayer()->getPlacementTile(), engine::Point(66, 69));
    touchMoved(to);
    EXPECT_EQ(grid_->getSelectedLayer()->getPlacementTile(), target);
    touchEnded(to);
    // The turn button, then a tap outside the building: the place and the flip are sent once.
    const std::size_t before = commandCount();
    tap(buttonOf(MapEditLayer::kTurn));
    ASSERT_NE(grid_->getSelectedLayer(), nullptr);
    EXPECT_TRUE(grid_->getSelectedLayer()->isFlip());
    tapAway();
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    ASSERT_EQ(commandCount(), before + 1);
    EXPECT_EQ(queued().back(), "10001|147," + std::to_string(static_cast<int>(target.x)) + "," +
                                   std::to_string(static_cast<int>(target.y)) + ",1");
    BuildingLayer* bench = layerOf(kBench);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(grid_->getEntity(static_cast<int>(target.x), static_cast<int>(target.y)), bench);
    EXPECT_EQ(grid_->getEntity(66, 69), nullptr);
    EXPECT_EQ(bench->getTileTint(), nullptr);
}

TEST_F(GridLayerTouchTest, ADragBesideTheEditedBuildingEndsEditModeInsteadOfScrolling) {
    loadRich();
    longPress(66, 69);
    touchEnded(screenOf(66, 69));
    MapScrollView* view = grid_->getScrollView();
    const engine::Point offset = view->getContentOffset();
    const engine::Point ground = groundOnScreen();
    touchBegan(ground);
    touchMoved(ground + engine::Point(80, 0));
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    touchMoved(ground + engine::Point(120, 0));
    touchEnded(ground + engine::Point(120, 0));
    EXPECT_EQ(view->getContentOffset(), offset);
    EXPECT_EQ(layerOf(kBench)->getTileX(), 66);  // put back, nothing sent
}

// Turned into a footprint that collides, the building goes back to its place unturned when edit mode
// ends, and nothing is sent.
TEST_F(GridLayerTouchTest, CollidingTurnRestoresPlaceAndFootprint) {
    row(10038)->th = 3;  // a 2 x 3 bench: turned 3 x 2, it reaches the fence at (68, 69)
    loadRich();
    longPress(66, 69);
    touchEnded(screenOf(66, 69));
    const std::size_t before = commandCount();
    tap(buttonOf(MapEditLayer::kTurn));
    BuildingLayer* bench = grid_->getSelectedLayer();
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->getTileWidth(), 3);
    ASSERT_NE(bench->getTileTint(), nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(bench->getTileTint()->getChildren()[0])->getColor(),
              engine::Color3B(255, 0, 0));
    tapAway();
    EXPECT_EQ(commandCount(), before);
    EXPECT_FALSE(bench->isFlip());
    EXPECT_EQ(bench->getTileWidth(), 2);
    EXPECT_EQ(grid_->getEntity(66, 71), bench);
    EXPECT_EQ(grid_->getEntity(68, 69), layerOf(kFence));
}

TEST_F(GridLayerTouchTest, StoreButtonStoresADecorationThatCannotTurnAndItComesBackFree) {
    row(10038)->canWhirl = 0;
    loadRich();
    longPress(66, 69);
    touchEnded(screenOf(66, 69));
    MapEditLayer* overlay = grid_->getEditLayer();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getButtons()->count(), 1u);
    EXPECT_EQ(static_cast<engine::Node*>(overlay->getButtons()->objectAtIndex(0))->getTag(),
              MapEditLayer::kStore);
    EXPECT_EQ(overlay->getContentSize(), engine::Size(100, 100));
    // The overlay's own button closes it.
    tap(buttonOf(MapEditLayer::kStore));
    stepFrames(1);
    EXPECT_EQ(grid_->getEditLayer(), nullptr);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    EXPECT_EQ(queued().back(), "10002|147,66,69,0");
    EXPECT_EQ(host_->getBuildByOid(kBench), nullptr);
    EXPECT_EQ(grid_->getEntity(66, 69), nullptr);
    EXPECT_TRUE(played(GridLayer::kPutSound));

    // Bought again from the shop: the stored one comes back, nothing spent.
    const int gold = host_->gold;
    BuildingLayer* bench = BuildingManager::createBuildByConfig(row(10038));
    bench->initWithBuildConfig(row(10038));
    grid_->addNewBuild(bench, screenOf(66, 69));
    touchBegan(screenOf(66, 69));
    touchEnded(screenOf(66, 69));
    EXPECT_EQ(queued().back(), "10011|147,66,69,0");
    EXPECT_EQ(host_->gold, gold);
    EXPECT_EQ(layerOf(kBench), bench);
}

// A store the manager refuses leaves the building on the map where its record says, without the
// store sound.
TEST_F(GridLayerTouchTest, RefusedStoreKeepsTheBuildingAndPlaysNothing) {
    loadRich();
    taps_.refuseStore = true;
    longPress(66, 69);
    touchEnded(screenOf(66, 69));
    audio_->clearCalls();
    tap(buttonOf(MapEditLayer::kStore));
    stepFrames(1);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    EXPECT_FALSE(played(GridLayer::kPutSound));
    BuildingLayer* bench = layerOf(kBench);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(grid_->getEntity(66, 69), bench);
    EXPECT_NE(bench->getParent(), nullptr);
    EXPECT_NE(host_->getBuildByOid(kBench), nullptr);
}

// The drag overlay over another building closes the other panels and ends edit mode: the edited
// building goes back where its record says.
TEST_F(GridLayerTouchTest, OpeningTheDragOverlayClosesTheBubbleAndEndsEditMode) {
    loadRich();
    home_->showBuildCreateTime(layerOf(kFence));
    ASSERT_NE(home_->getCreateTimeView(), nullptr);
    longPress(66, 69);
    touchEnded(screenOf(66, 69));
    ASSERT_EQ(grid_->getMode(), GridLayer::kEditMode);
    const std::size_t before = commandCount();
    home_->showOperateLayer(layerOf(kFence), engine::Array::create(), 0);
    EXPECT_EQ(home_->getCreateTimeView(), nullptr);
    EXPECT_NE(home_->getOperateLayer(), nullptr);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    EXPECT_EQ(grid_->getEditLayer(), nullptr);
    EXPECT_EQ(grid_->getEntity(66, 69), layerOf(kBench));
    EXPECT_EQ(commandCount(), before);
    home_->hideChild();
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
}

// A second finger during a drag only zooms: the building goes on following the first finger, and
// nothing is sent, bought or put back before that finger ends the drag.
TEST_F(GridLayerTouchTest, APinchDuringADragKeepsTheDragAndSendsNothingUntilItEnds) {
    loadRich();
    MapScrollView* view = grid_->getScrollView();
    for (int mode : {GridLayer::kEditMode, GridLayer::kAddMode}) {
        SCOPED_TRACE(mode);
        view->setZoomScale(GridLayer::kStartZoom);
        centreOn(66, 66);
        stepFrames(1);
        const engine::Point target = freeSpot(2, 2);
        engine::RefPtr<BuildingLayer> bed;
        if (mode == GridLayer::kEditMode) {
            longPress(66, 69);
            touchMoved(screenOf(static_cast<int>(target.x), static_cast<int>(target.y)));
        } else {
            bed = BuildingManager::createBuildByConfig(row(10037));
            bed->initWithBuildConfig(row(10037));
            grid_->addNewBuild(bed.get(), screenOf(66, 66));
            touchBegan(screenOf(66, 66));
        }
        ASSERT_EQ(grid_->getMode(), mode);
        const std::size_t before = commandCount();
        const engine::Point pinch = groundOnScreen() + engine::Point(150, 100);
        touchBegan(pinch, 1);
        touchMoved(pinch - engine::Point(60, 40), 1);
        EXPECT_LT(view->getZoomScale(), GridLayer::kStartZoom);
        touchEnded(pinch - engine::Point(60, 40), 1);
        const engine::Point to = screenOf(static_cast<int>(target.x), static_cast<int>(target.y));
        touchMoved(to);
        touchMoved(to);
        EXPECT_EQ(grid_->getMode(), mode);
        EXPECT_EQ(commandCount(), before);
        ASSERT_NE(grid_->getSelectedLayer(), nullptr);
        EXPECT_EQ(grid_->getSelectedLayer()->getPlacementTile(), target);
        touchEnded(to);
        if (mode == GridLayer::kEditMode)
            tapAway();
        EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
        ASSERT_EQ(commandCount(), before + 1);
        const std::string place =
            std::to_string(static_cast<int>(target.x)) + "," + std::to_string(static_cast<int>(target.y));
        EXPECT_EQ(queued().back(),
                  mode == GridLayer::kEditMode ? "10001|147," + place + ",0" : "10000|10037," + place + ",0");
    }
}

// A cancelled touch (an incoming call) taps nothing, opens nothing and sends nothing; an edit goes on.
TEST_F(GridLayerTouchTest, ACancelledTouchNeverTapsOrSends) {
    loadRich();
    struct Case {
        const char* what;
        int x, y;
        bool editing;
    };
    for (const Case& c : {Case{"a building", 66, 69, false}, Case{"locked land", 95, 50, false},
                          Case{"beside the edited building", 0, 0, true}}) {
        SCOPED_TRACE(c.what);
        centreOn(66, 66);
        stepFrames(1);
        engine::Point target;
        if (c.editing) {
            longPress(66, 69);
            target = freeSpot(2, 2);
            const engine::Point to = screenOf(static_cast<int>(target.x), static_cast<int>(target.y));
            touchMoved(to);
            touchMoved(to);
            touchEnded(to);
        } else {
            centreOn(c.x, c.y);
            stepFrames(1);
        }
        const std::size_t before = commandCount();
        const engine::Point at = c.editing ? groundOnScreen() : screenOf(c.x, c.y);
        touchBegan(at);
        touchCancelled(at);
        stepSeconds(2);
        EXPECT_TRUE(taps_.clicks.empty());
        EXPECT_TRUE(windows_->calls.empty());
        EXPECT_TRUE(tips_->tips.empty());
        EXPECT_EQ(commandCount(), before);
        EXPECT_EQ(grid_->getMode(), c.editing ? GridLayer::kEditMode : GridLayer::kNormalMode);
        if (c.editing) {
            ASSERT_NE(grid_->getSelectedLayer(), nullptr);
            EXPECT_EQ(grid_->getSelectedLayer()->getPlacementTile(), target);
        }
    }
}

// A damaged record with a second bench over the first (one tile shared): the shared tile stays with
// the first, the record keeps both, and moving the second frees only its own tiles.
TEST_F(GridLayerTouchTest, OverlappingSavedBuildingsKeepTheFirstOnesTilesWhenTheOtherMoves) {
    constexpr int kUpper = 900;
    loadRich();
    building(10038, kUpper, 67, 70, host_);  // over the bench's tile (67, 70)
    engine::LogCapture log;
    grid_->removeAllBuilding();
    grid_->initBuildList(host_->buildList.get());
    for (int i = 0; i < 64 && grid_->getLoadingPhase() != 5; ++i)
        grid_->tick(0);
    EXPECT_TRUE(log.contains("building 900 overlaps building 147"));
    BuildingLayer* lower = layerOf(kBench);
    BuildingLayer* upper = layerOf(kUpper);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(grid_->getEntity(67, 70), lower);
    EXPECT_EQ(grid_->getEntity(68, 71), upper);

    centreOn(68, 71);
    stepFrames(1);
    longPress(68, 71);
    ASSERT_EQ(grid_->getSelectedLayer(), upper);
    const engine::Point target = freeSpot(2, 2, 60, 62);
    const engine::Point to = screenOf(static_cast<int>(target.x), static_cast<int>(target.y));
    touchMoved(to);
    touchMoved(to);
    touchEnded(to);
    tapAway();
    EXPECT_EQ(queued().back(), "10001|900," + std::to_string(static_cast<int>(target.x)) + "," +
                                   std::to_string(static_cast<int>(target.y)) + ",0");
    EXPECT_NE(host_->getBuildByOid(kUpper), nullptr);
    for (auto [x, y] : {std::pair{66, 69}, {67, 69}, {66, 70}, {67, 70}})
        EXPECT_EQ(grid_->getEntity(x, y), lower) << x << "," << y;
    EXPECT_EQ(grid_->getEntity(68, 71), nullptr);
    EXPECT_FALSE(grid_->checkRegionPlaceable(67, 70, 2, 2));  // a third bench inside the first
}

TEST_F(GridLayerTouchTest, ABuildingThatMayNotMoveOrTurnGetsNoLongPress) {
    row(1000)->canMov = 0;
    loadRich();
    centreOn(61, 51);
    stepFrames(1);
    touchBegan(screenOf(61, 51));
    EXPECT_FALSE(grid_->isLongPressPending());
    stepSeconds(2);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    touchEnded(screenOf(61, 51));
    EXPECT_EQ(taps_.clicks, std::vector<int>{kCastle});
}

TEST_F(GridLayerTouchTest, ABoughtBuildingIsPlacedWhereTheFingerLiftsAndPaid) {
    loadRich();
    const int gold = host_->gold;
    const int price = row(10037)->createNeedGold();  // the price grows with every bed owned
    const engine::Point spot = freeSpot(2, 2);
    BuildingLayer* bed = BuildingManager::createBuildByConfig(row(10037));
    bed->initWithBuildConfig(row(10037));
    grid_->addNewBuild(bed, screenOf(66, 69));  // over the bench: red
    EXPECT_EQ(grid_->getMode(), GridLayer::kAddMode);
    EXPECT_EQ(bed->getZOrder(), GridLayer::kAddingOrder);
    EXPECT_EQ(static_cast<engine::Sprite*>(bed->getTileTint()->getChildren()[0])->getColor(),
              engine::Color3B(255, 0, 0));
    touchBegan(screenOf(66, 69));
    const engine::Point to = screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y));
    touchMoved(to);
    EXPECT_EQ(bed->getPlacementTile(), spot);
    EXPECT_EQ(static_cast<engine::Sprite*>(bed->getTileTint()->getChildren()[0])->getColor(),
              engine::Color3B(255, 255, 255));
    touchEnded(to);
    EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
    EXPECT_EQ(queued().back(), "10000|10037," + std::to_string(static_cast<int>(spot.x)) + "," +
                                   std::to_string(static_cast<int>(spot.y)) + ",0");
    EXPECT_EQ(host_->gold, gold - price);
    EXPECT_EQ(grid_->getEntity(static_cast<int>(spot.x), static_cast<int>(spot.y)), bed);
    EXPECT_TRUE(played(GridLayer::kPutSound));
}

// Dropped on taken land, beside the bought building, or lost to a cancelled touch: nothing is placed,
// bought or spent.
TEST_F(GridLayerTouchTest, AFailedOrCancelledAddBuysNothing) {
    loadRich();
    const int gold = host_->gold;
    const std::size_t before = commandCount();
    enum class Way { OnTakenLand, TapBeside, Cancelled };
    for (Way way : {Way::OnTakenLand, Way::TapBeside, Way::Cancelled}) {
        SCOPED_TRACE(static_cast<int>(way));
        audio_->clearCalls();
        engine::RefPtr<BuildingLayer> bed = BuildingManager::createBuildByConfig(row(10037));
        bed->initWithBuildConfig(row(10037));
        const engine::Point spot = freeSpot(2, 2);
        grid_->addNewBuild(bed.get(), screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y)));
        const engine::Point on = screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y));
        switch (way) {
            case Way::OnTakenLand:
                touchBegan(on);
                touchMoved(screenOf(66, 69));
                touchEnded(screenOf(66, 69));
                EXPECT_TRUE(played(GridLayer::kCancelSound));
                break;
            case Way::TapBeside:
                tap(screenOf(static_cast<int>(spot.x) + 3, static_cast<int>(spot.y) + 3));
                EXPECT_FALSE(played(GridLayer::kCancelSound));
                break;
            case Way::Cancelled:
                touchBegan(on);
                touchCancelled(on);
                EXPECT_FALSE(played(GridLayer::kCancelSound));
                break;
        }
        EXPECT_EQ(grid_->getMode(), GridLayer::kNormalMode);
        EXPECT_EQ(bed->getParent(), nullptr);
        EXPECT_EQ(bed->getBuilding(), nullptr);
        EXPECT_EQ(commandCount(), before);
        EXPECT_EQ(host_->gold, gold);
    }
}

TEST_F(GridLayerTouchTest, AFailedDropReopensTheShopAtTheTutorialsKind) {
    loadRich();
    std::vector<int> shopKinds;
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&](engine::Ref* object) {
            auto* kind = dynamic_cast<engine::Integer*>(object);
            shopKinds.push_back(kind ? kind->getValue() : 0);
        },
        "SHOW_SHOP_VIEW", nullptr);
    tutorial_->shopId = 10037;
    BuildingLayer* bed = BuildingManager::createBuildByConfig(row(10037));
    bed->initWithBuildConfig(row(10037));
    grid_->addNewBuild(bed, screenOf(66, 69));
    touchBegan(screenOf(66, 69));
    touchEnded(screenOf(66, 69));
    EXPECT_EQ(shopKinds, std::vector<int>{10037});
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(GridLayerTouchTest, DraggingNearTheLeftEdgeScrollsAtMostEveryThreeTenthsOfASecond) {
    loadRich();
    MapScrollView* view = grid_->getScrollView();
    BuildingLayer* bed = BuildingManager::createBuildByConfig(row(10037));
    bed->initWithBuildConfig(row(10037));
    const engine::Point start = screenOf(66, 66);
    grid_->addNewBuild(bed, start);
    stepSeconds(0.5);  // past the interval since the touch began
    touchBegan(start);
    stepSeconds(0.4);
    const engine::Point offset = view->getContentOffset();
    touchMoved(engine::Point(40, 320));
    stepSeconds(0.2);
    touchMoved(engine::Point(30, 320));  // 0.2 s later: no second scroll
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, std::min(offset.x + 60, view->maxContainerOffset().x));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, offset.y);
    const engine::Point once = view->getContentOffset();
    touchMoved(engine::Point(30, 320));  // 0.4 s after the first
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, std::min(once.x + 70, view->maxContainerOffset().x));
    touchCancelled(engine::Point(30, 320));
}

// Within 100 points of any edge a drag scrolls the map by what is missing to the margin, towards
// that edge, within the scroll limits.
TEST_F(GridLayerTouchTest, DraggingNearAnEdgeScrollsTowardsIt) {
    loadRich();
    MapScrollView* view = grid_->getScrollView();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    struct Case {
        const char* edge;
        engine::Point at, shift;
    };
    for (const Case& c :
         {Case{"left", {40, 320}, {60, 0}}, Case{"right", {visible.width - 40, 320}, {-60, 0}},
          Case{"right, on the margin", {visible.width - 99, 320}, {-1, 0}},
          Case{"bottom", {480, 30}, {0, 70}}, Case{"top", {480, visible.height - 20}, {0, -80}}}) {
        SCOPED_TRACE(c.edge);
        centreOn(66, 66);
        stepFrames(1);
        BuildingLayer* bed = BuildingManager::createBuildByConfig(row(10037));
        bed->initWithBuildConfig(row(10037));
        grid_->addNewBuild(bed, screenOf(66, 66));
        touchBegan(screenOf(66, 66));
        stepSeconds(0.4);
        const engine::Point offset = view->getContentOffset();
        touchMoved(c.at);
        stepSeconds(0.4);
        const engine::Point low = view->minContainerOffset(), high = view->maxContainerOffset();
        EXPECT_FLOAT_EQ(view->getContentOffset().x, std::max(low.x, std::min(offset.x + c.shift.x, high.x)));
        EXPECT_FLOAT_EQ(view->getContentOffset().y, std::max(low.y, std::min(offset.y + c.shift.y, high.y)));
        touchCancelled(c.at);
    }
}

TEST_F(GridLayerTouchTest, TwoQuickTapsOnEmptyGroundZoomButTheFirstTapEverOnlyCounts) {
    loadRich();
    MapScrollView* view = grid_->getScrollView();
    view->setZoomScale(1.0f);
    const engine::Point open = openGround();
    centreOn(static_cast<int>(open.x), static_cast<int>(open.y));
    stepFrames(1);
    const engine::Point ground = screenOf(static_cast<int>(open.x), static_cast<int>(open.y));
    tap(ground);
    stepFrames(2);
    tap(ground);  // the first counted tap: 0.07 s after the one that started the count
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(view->getZoomScale(), GridLayer::kDoubleTapZoom);
    view->setZoomScale(1.0f);
    stepSeconds(0.3);
    tap(ground);  // 0.3 s after the last: no zoom
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    // Every tap on empty ground stamps its time: a second double tap zooms again.
    tap(ground);
    stepFrames(2);
    tap(ground);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(view->getZoomScale(), GridLayer::kDoubleTapZoom);
}

TEST_F(GridLayerTouchTest, ATapOnAPictureReachingOverEmptyGroundTapsItsBuilding) {
    loadRich();
    centreOn(66, 66);
    tapAway();  // starts the empty-tap count
    // The bench's picture box (120 x 120 over its 256-wide footprint) reaches over ground where no
    // building stands, at its upper corners.
    BuildingLayer* bench = layerOf(kBench);
    engine::Point top;
    bool found = false;
    for (float y = 119; y > 60 && !found; y -= 4) {
        for (float x = 70; x < 188 && !found; x += 4) {
            const engine::Point screen =
                GameMapUtil::mapPositionToScreenPosition(bench->getPosition() + engine::Point(x, y));
            const engine::Point tile = GameMapUtil::tilePosFromLocation(screen);
            if (!grid_->getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y)) &&
                !grid_->isInUnlockArea(static_cast<int>(tile.x), static_cast<int>(tile.y))) {
                top = screen;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(grid_->getBuildingLayerByMapPosition(top), bench);
    tap(top);
    EXPECT_EQ(taps_.clicks, std::vector<int>{kBench});
}

TEST_F(GridLayerTouchTest, ATapOnLockedLandOpensItsExpansionWindowOrTips) {
    loadRich();
    centreOn(95, 50);
    stepFrames(1);
    tap(screenOf(95, 50));
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"expansion8"});
    host_->level = 10;
    tap(screenOf(95, 50));
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Unlocks at level 18"});
}

// The purchase of a dropped animal may finish later (after the missing materials were bought): the
// gate's callback finds the house again by its object id and adds nothing when it has gone.
TEST_F(GridLayerTouchTest, AnimalDropCallbackChecksItsHouseAgainWhenItRuns) {
    loadRich();
    FeedAnimalConfig* chicken = GameConfig::getRow<FeedAnimalConfig>(20000);
    auto* coop = dynamic_cast<AnimalBuildLayer*>(layerOf(kCoop));
    ASSERT_NE(coop, nullptr);
    const std::size_t chickens = coop->getAnimalSpList().size();
    host_->gold = 0;  // the chicken's price is missing: the gate keeps the callback
    centreOn(55, 59);
    stepFrames(1);
    for (bool houseStays : {true, false}) {
        SCOPED_TRACE(houseStays);
        windows_->calls.clear();
        engine::RefPtr<AnimalSprite> bought = AnimalSprite::createAnimalSprite(chicken);
        bought->initWithConfig(chicken);
        grid_->addNewAnimal(bought.get(), screenOf(55, 59));
        EXPECT_EQ(grid_->getAnimalInPlacement(), bought.get());
        touchBegan(screenOf(55, 59));
        touchEnded(screenOf(55, 59));
        EXPECT_EQ(grid_->getAnimalInPlacement(), nullptr);
        EXPECT_EQ(bought->getParent(), nullptr);
        ASSERT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
        ASSERT_TRUE(windows_->lastCallback);
        host_->gold = 1000;  // bought meanwhile
        if (!houseStays)
            host_->recyleBuilding(host_->getBuildByOid(kCoop));
        windows_->lastCallback(1);
        host_->gold = 0;
    }
    EXPECT_EQ(coop->getAnimalSpList().size(), chickens + 1);
    std::vector<std::string> bought;
    for (const std::string& text : queued()) {
        if (text.rfind("20000|", 0) == 0)
            bought.push_back(text);
    }
    EXPECT_EQ(bought, std::vector<std::string>{"20000|20000,130"});
}

}  // namespace
