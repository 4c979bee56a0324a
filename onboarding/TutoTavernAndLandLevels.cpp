/*
 * Runs the tutorials of levels 17, 22 and 24, which lead the player to buildings and to a land
 * area. A check stores the level and first step in the layer and performs that step; later calls
 * arrive with a new stepId and switch on it. A step looks at its place, puts the guide beside it
 * and then claims touches for one kind of tap. Steps without a place to show, and the closing
 * steps, end the script through initTutoStatus.
 */
#include "onboarding/TutoTavernAndLandLevels.h"

#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/ExpansionConfig.h"
#include "model/GameConfig.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoSteps.h"
#include "ui/WindowManager.h"
#include "world/GameMapUtil.h"

namespace {

using namespace tuto_steps;

constexpr int kTavern = 1010;
constexpr int kDock = 1012;
constexpr int kSite = 1013;
constexpr int kFirstExpansionArea = 1;

constexpr int kTavernRepairStep = 1601;
constexpr int kExpansionStep = 2101;
constexpr int kSiteStep = 2301;

// The guide stands this many tiles right of the building's far corner.
constexpr int kGuideBesideTavern = 2;
constexpr int kGuideBesideDock = 3;
constexpr int kGuideBesideSite = 1;
constexpr int kGuideBesideArea = 2;
const engine::Point kArrowBesideArea(80, 80);
const engine::Point kArrowOnSite(180, 250);

// The tile is counted from the far corner: a building of 4 x 3 at (20, 30) with dx 2 puts the
// guide at (26, 33).
void guideBeside(TutoLayer& layer, const Building& building, int dx, const char* key) {
    guideAt(layer, building.tx + building.getTW() + dx, building.ty + building.getTH(), key);
}

// The building the step is about, with the map at the tutorial's zoom on it: centred at once, or
// gliding there. Without it the script ends.
Building* lookAt(TutoLayer& layer, int kind, bool glide) {
    Building* building = neededBuilding(layer, kind);
    if (!building)
        return nullptr;
    // Zoom before centring, so that the map is centred at the scale it will keep.
    layer.checkMapScroolViewStatus();
    layer.moveMapToCenter(tilesOf(*building), glide);
    return building;
}

// A tap on the building of that kind is the step's only way on.
void waitForTapOn(TutoLayer& layer, int kind) {
    layer.targetCid = kind;
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
}

// The level has two halves: 1601 to 1603 show the tavern and the dock, 1604 to 1607 follow at a
// repaired building. Other step numbers do nothing.
void level17Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 1601: {
            Building* tavern = lookAt(layer, kTavern, false);
            if (!tavern)
                return;
            layer.recordCurOptToServer();
            guideBeside(layer, *tavern, kGuideBesideTavern, "TutoDialog:1601_1");
            waitForTapOn(layer, kTavern);
            break;
        }
        case 1602: {
            emptyDialogs(layer);
            Building* dock = lookAt(layer, kDock, true);
            if (!dock)
                return;
            layer.recordCurOptToServer();
            guideBeside(layer, *dock, kGuideBesideDock, "TutoDialog:1602_1");
            waitForTapOn(layer, kDock);
            // Done last, and only when the dock was found, so open windows do not cover the
            // building the player must tap.
            WindowManager::getInstance()->removeAllWindow();
            break;
        }
        case 1604:
            // Sets no target of its own: the targetCid already in the layer decides which building
            // counts. The guide speaks where it stands.
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
            guideAt(layer, 0, 0, "TutoDialog:1604_1");
            break;
        case 1606: {
            Building* dock = neededBuilding(layer, kDock);
            if (!dock)
                return;
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
            layer.recordCurOptToServer();
            guideBeside(layer, *dock, kGuideBesideDock, "TutoDialog:1606_1");
            break;
        }
        case 1603:  // the dock's repair window was answered: the first half is over
        case 1605:  // the tavern window opened
        case 1607:  // the exploration level window opened
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The script has this one step; a call with any other stepId returns without changing the layer.
void level22Step(TutoLayer& layer) {
    if (layer.stepId != kExpansionStep)
        return;
    auto* area = GameConfig::getRow<ExpansionConfig>(kFirstExpansionArea);
    // Without a row there is nothing to point at, so the script ends before touches are claimed.
    if (!area) {
        layer.initTutoStatus();
        return;
    }
    layer.checkMapScroolViewStatus();
    layer.moveMapToCenter(engine::Rect(area->tx, area->ty, area->tw, area->th), false);
    guideAt(layer, area->tx + area->tw + kGuideBesideArea, area->ty + area->th, "TutoDialog:2101_1");
    layer.recordCurOptToServer();
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapEndsOrder);
    // The middle of the area in tiles: 8 x 6 tiles at (10, 20) give (14, 23).
    const engine::Point middle(static_cast<float>(area->tx + area->tw / 2),
                               static_cast<float>(area->ty + area->th / 2));
    // The arrow lies in the dialog node and does not follow the map, so its screen point is taken
    // only after the map has been centred without a glide.
    layer.dialogNode->addChild(layer.createJT(GameMapUtil::getScreenPosition(middle) + kArrowBesideArea, 0));
}

void level24Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 2301: {
            Building* site = lookAt(layer, kSite, false);
            if (!site)
                return;
            layer.recordCurOptToServer();
            guideBeside(layer, *site, kGuideBesideSite, "TutoDialog:2301_1");
            waitForTapOn(layer, kSite);
            // This arrow belongs to the building's layer on the map. Emptying the dialog node
            // would not remove it, so step 2302 takes it off.
            arrowOn(site, kArrowOnSite.x, kArrowOnSite.y);
            break;
        }
        case 2302:
            removeArrowOn(hostBuilding(kSite));
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// Levels 22 and 24 start only right after their level-up window; otherwise the tutorial stays idle
// (and the first deferred level-up window opens).
void startAtLevelUp(TutoLayer& layer, bool atLevelUp, int level, int step, void (*show)(TutoLayer&)) {
    if (!atLevelUp) {
        layer.initTutoStatus();
        return;
    }
    // All three are stored before show, which reads stepId and may end the script at once; storing
    // them afterwards would mark an ended script as running.
    layer.levelScript = level;
    layer.subStage = step;
    layer.stepId = step;
    show(layer);
}

}  // namespace

void TutoTavernAndLandLevels::level17Check(TutoLayer& layer, bool atLevelUp) {
    // Without the level-up the level counts as done.
    if (!atLevelUp) {
        // 0 means no script is running. Unlike levels 22 and 24, this path does not call
        // initTutoStatus.
        layer.subStage = 0;
        return;
    }
    layer.subStage = kTavernRepairStep;
    layer.stepId = kTavernRepairStep;
    layer.levelScript = 17;
    showLv17Tuto(layer);
}

void TutoTavernAndLandLevels::level22Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 22, kExpansionStep, &showLv22Tuto);
}

void TutoTavernAndLandLevels::level24Check(TutoLayer& layer, bool atLevelUp) {
    startAtLevelUp(layer, atLevelUp, 24, kSiteStep, &showLv24Tuto);
}

void TutoTavernAndLandLevels::showLv17Tuto(TutoLayer& layer) {
    level17Step(layer);
}

void TutoTavernAndLandLevels::showLv22Tuto(TutoLayer& layer) {
    level22Step(layer);
}

void TutoTavernAndLandLevels::showLv24Tuto(TutoLayer& layer) {
    level24Step(layer);
}

// The key must equal the level its check stores in levelScript, since both the start and the later
// steps are looked up by level.
void TutoTavernAndLandLevels::addTo(std::map<int, TutoLevelScript>& table) {
    table[17] = {&level17Check, &showLv17Tuto};
    table[22] = {&level22Check, &showLv22Tuto};
    table[24] = {&level24Check, &showLv24Tuto};
}
