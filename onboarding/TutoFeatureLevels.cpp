#include "onboarding/TutoFeatureLevels.h"

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/Player.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoSteps.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"

namespace {

using namespace tuto_steps;

constexpr int kRoadsideShop = 1003;
constexpr int kEventBoard = 1005;
constexpr int kCarriage = 1006;
constexpr int kNewspaper = 1007;

// The sub-stages the levels run at; the taps and hooks of the tutorial layer act on them.
constexpr int kNewItemStage = 501;
constexpr int kRoadsideStage = 601;
constexpr int kSocialStage = 701;
constexpr int kEventStage = 801;
constexpr int kCarriageStage = 901;
// Level 8 starts here, past the settings, with a social account linked already.
constexpr int kSocialNewItemStep = 703;

// The roadside shop's arrow points at this tile rectangle, where the shop of the sample farms stands
// in front of the road.
constexpr float kRoadsideArrowTiles[] = {53, 77, 3, 2};
constexpr float kRoadsideArrowDx = 15;
constexpr float kRoadsideArrowDy = 200;
// Arrows over the HUD's buttons: this far from the button's centre.
constexpr float kArrowAboveButton = 80;
constexpr float kArrowBesideButtonDx = 80;
constexpr float kArrowBesideButtonDy = 15;
constexpr int kArrowBobbing = 0;
constexpr int kArrowSideways = 1;

// The carriage's camera: at full size, from the column it comes in at back to where it parks.
constexpr float kCarriageZoom = 1.0f;
constexpr float kCarriageEntryColumn = 98;
constexpr float kCarriagePanSeconds = 10;
constexpr float kCarriageArrowDx = 80;
constexpr float kCarriageArrowDy = 160;

// A level of these starts only right after its level-up window; else the tutorial stays idle.
void startAtLevelUp(TutoLayer& layer, bool atLevelUp, int level, int subStage, int step,
                    void (*show)(TutoLayer&)) {
    if (!atLevelUp) {
        layer.subStage = 0;
        return;
    }
    layer.checkMapScroolViewStatus();
    layer.subStage = subStage;
    layer.stepId = step;
    layer.levelScript = level;
    show(layer);
}

// The guide tells of the shop's new items and the shop button takes the tap, which opens the shop
// on the first row the level unlocks.
void pointAtNewShopItem(TutoLayer& layer) {
    emptyDialogs(layer);
    layer.checkMapScroolViewStatus();
    layer.moveMapToCenter(engine::Rect(61, 60, 1, 1), false);
    guideAt(layer, 61, 61, "TutoDialog:501_1");
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapInRect);
    pointAtShopButton(layer);
}

// A HUD button the claimed screen lets through, with its arrow; nothing without the HUD.
void pointAtHudButton(TutoLayer& layer, engine::Rect (HomeLayer::*area)() const, float dx, float dy,
                      int kind) {
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapInRect);
    if (HomeLayer* hud = home())
        pointAtArea(layer, (hud->*area)(), dx, dy, kind);
}

void pointAtBuildingByKind(TutoLayer& layer, int kind) {
    layer.targetCid = kind;
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
}

// Where the guide stands: at a tile of the map, or this far from the building's origin.
struct GuidePlace {
    int x, y;
    bool besideBuilding;
};

// The step that shows a feature building: the map on it, the guide telling of it and a tap on it
// what the step waits for (the building's ordinary tap opens its window). Null, the script ended,
// without the building.
Building* pointAtFeature(TutoLayer& layer, int kind, bool glide, GuidePlace guide, const char* key) {
    Building* building = neededBuilding(layer, kind);
    if (!building)
        return nullptr;
    emptyDialogs(layer);
    layer.checkMapScroolViewStatus();
    layer.moveMapToCenter(tilesOf(*building), glide);
    layer.recordCurOptToServer();
    if (guide.besideBuilding)
        guideAt(layer, building->tx + guide.x, building->ty + guide.y, key);
    else
        guideAt(layer, guide.x, guide.y, key);
    pointAtBuildingByKind(layer, kind);
    return building;
}

void level7Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 601: {
            if (!pointAtFeature(layer, kRoadsideShop, false, {59, 80, false}, "TutoDialog:601_1"))
                return;
            const engine::Rect tiles(kRoadsideArrowTiles[0], kRoadsideArrowTiles[1], kRoadsideArrowTiles[2],
                                     kRoadsideArrowTiles[3]);
            layer.dialogNode->addChild(layer.createJT(GameMapUtil::getScreenPositionByTileRect(tiles, 1) +
                                                          engine::Point(kRoadsideArrowDx, kRoadsideArrowDy),
                                                      kArrowBobbing));
            break;
        }
        case 602:
            // The shop's close closes every window and runs 603.
            modeAndAction(layer, TutoLayer::kTouchesPass, TutoLayer::kTapAdvances);
            emptyDialogs(layer);
            break;
        case 603:
            arrowOn(pointAtFeature(layer, kNewspaper, true, {70, 80, false}, "TutoDialog:603_1"), 40, 180);
            break;
        case 604:
            // The newspaper's first tap, or its close, closes it and runs 605.
            modeAndAction(layer, TutoLayer::kTouchesPass, TutoLayer::kTapAdvances);
            removeArrowOn(hostBuilding(kNewspaper));
            emptyDialogs(layer);
            break;
        case 605:
            emptyDialogs(layer);
            layer.checkMapScroolViewStatus();
            guideAt(layer, 70, 80, "TutoDialog:605_1");
            pointAtHudButton(layer, &HomeLayer::getChargeBtnArea, 0, kArrowAboveButton, kArrowBobbing);
            break;
        case 606:
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

void level8Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 701:
            emptyDialogs(layer);
            layer.checkMapScroolViewStatus();
            layer.moveMapToCenter(engine::Rect(65, 79, 1, 1), false);
            layer.recordCurOptToServer();
            guideAt(layer, 65, 80, "TutoDialog:701_1");
            pointAtHudButton(layer, &HomeLayer::getSettingBtnArea, kArrowBesideButtonDx, kArrowBesideButtonDy,
                             kArrowSideways);
            break;
        case 702:
            // The settings window's close runs 703.
            emptyDialogs(layer);
            layer.touchMode = TutoLayer::kTouchesPass;
            break;
        case 703:
            pointAtNewShopItem(layer);
            break;
        case 704:
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The poster's removal runs 802; a poster that cannot show leaves nothing to wait for.
void showEventPoster(TutoLayer& layer) {
    emptyDialogs(layer);
    TopLayer* top = GameView::exists() ? GameView::getInstance()->getTopLayer() : nullptr;
    if (top)
        top->showHasNewActivityAni();
    if (!top || !top->getPoster())
        layer.next(false);
}

void level9Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 801:
            showEventPoster(layer);
            break;
        case 802:
            // The poster is gone; the guide stands beside the board.
            arrowOn(pointAtFeature(layer, kEventBoard, true, {4, 2, true}, "TutoDialog:802_1"), 40, 220);
            break;
        case 803:
            removeArrowOn(hostBuilding(kEventBoard));
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The camera follows the carriage in from the map's edge for 10 s; the end of the pan runs 902.
// Taps meanwhile are claimed and wait.
void panToCarriage(TutoLayer& layer, const Building& carriage) {
    mox::GridLayer* map = grid();
    MapScrollView* view = map ? map->getScrollView() : nullptr;
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapWaits);
    if (!view) {
        layer.next(false);
        return;
    }
    view->setZoomScale(kCarriageZoom);
    layer.moveMapToCenter(tilesOf(carriage), false);
    engine::Node* container = view->getContainer();
    const engine::Point parked = container->getPosition();
    layer.moveMapToCenter(
        engine::Rect(kCarriageEntryColumn, static_cast<float>(carriage.ty),
                     static_cast<float>(carriage.getTW()), static_cast<float>(carriage.getTH())),
        false);
    engine::RefPtr<TutoLayer> tutorial(&layer);
    container->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kCarriagePanSeconds, parked),
         engine::CallFuncN::create([tutorial](engine::Node* node) { tutorial->moveActionFinish(node); })}));
}

void level10Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 901: {
            Building* carriage = neededBuilding(layer, kCarriage);
            if (carriage)
                panToCarriage(layer, *carriage);
            break;
        }
        case 902: {
            Building* carriage = neededBuilding(layer, kCarriage);
            if (!carriage)
                return;
            emptyDialogs(layer);
            layer.moveMapToCenter(tilesOf(*carriage), false);
            guideAt(layer, carriage->tx + carriage->getTW() + 3, carriage->ty + carriage->getTH() + 1,
                    "TutoDialog:902_1");
            layer.recordCurOptToServer();
            pointAtBuildingByKind(layer, kCarriage);
            const engine::Point at = GameMapUtil::getScreenPosition(
                engine::Point(static_cast<float>(carriage->tx), static_cast<float>(carriage->ty)));
            layer.dialogNode->addChild(
                layer.createJT(at + engine::Point(kCarriageArrowDx, kCarriageArrowDy), kArrowBobbing));
            break;
        }
        case 903:
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

}  // namespace

void TutoFeatureLevels::level6Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 6, kNewItemStage, 501, &showLv6Tuto);
}

void TutoFeatureLevels::level7Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 7, kRoadsideStage, 601, &showLv7Tuto);
}

void TutoFeatureLevels::level8Check(TutoLayer& layer, bool atLevelUp) {
    mox::Player* player = host();
    const bool linked = player && !player->thirdPartID.empty();
    startAtLevelUp(layer, atLevelUp, 8, kSocialStage, linked ? kSocialNewItemStep : 701, &showLv8Tuto);
}

void TutoFeatureLevels::level9Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 9, kEventStage, 801, &showLv9Tuto);
}

void TutoFeatureLevels::level10Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 10, kCarriageStage, 901, &showLv10Tuto);
}

void TutoFeatureLevels::showLv6Tuto(TutoLayer& layer) {
    if (layer.stepId == 501)
        pointAtNewShopItem(layer);
    else if (layer.stepId == 502)
        layer.initTutoStatus();
}

void TutoFeatureLevels::showLv7Tuto(TutoLayer& layer) {
    level7Step(layer);
}

void TutoFeatureLevels::showLv8Tuto(TutoLayer& layer) {
    level8Step(layer);
}

void TutoFeatureLevels::showLv9Tuto(TutoLayer& layer) {
    level9Step(layer);
}

void TutoFeatureLevels::showLv10Tuto(TutoLayer& layer) {
    level10Step(layer);
}

void TutoFeatureLevels::addTo(std::map<int, TutoLevelScript>& table) {
    table[6] = {&level6Check, &showLv6Tuto};
    table[7] = {&level7Check, &showLv7Tuto};
    table[8] = {&level8Check, &showLv8Tuto};
    table[9] = {&level9Check, &showLv9Tuto};
    table[10] = {&level10Check, &showLv10Tuto};
}
