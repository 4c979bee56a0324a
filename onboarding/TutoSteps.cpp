/*
 * Looks up the host's farm, map and HUD and turns a script's wishes into changes of the tutorial
 * layer. Nothing is cached: each lookup goes through GameData or GameView anew and gives null or 0
 * when they do not exist. The lookups feed each other, so layerOf(hostBuilding(kind)) needs no
 * checks between. Touch mode, target and arrow are set separately, and a step must combine them to
 * get a tap that works.
 */
#include "onboarding/TutoSteps.h"

#include "engine/base/Array.h"
#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/Player.h"
#include "onboarding/TutoDialogInfo.h"
#include "onboarding/TutoLayer.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"

namespace tuto_steps {

std::string text(const char* key) {
    return getLocalizedString(key, key);
}

mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

Building* hostBuilding(int kind) {
    mox::Player* player = host();
    return player ? player->getBuildByCid(kind) : nullptr;
}

int optTimes(int op, int sub) {
    mox::Player* player = host();
    return player ? player->getPlayerOptTimes(op, sub) : 0;
}

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

HomeLayer* home() {
    return GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr;
}

// Finds the map layer by the building's tile, not by its id, so the building's tx and ty must
// match where it stands on the map.
BuildingLayer* layerOf(const Building* building) {
    mox::GridLayer* map = grid();
    return building && map ? map->getEntity(building->tx, building->ty) : nullptr;
}

// Only the position moves, not the size: a 2 x 3 building at (10, 12) with dx 1 gives (11, 12, 2,
// 3).
engine::Rect tilesOf(const Building& building, int dx, int dy) {
    return {static_cast<float>(building.tx + dx), static_cast<float>(building.ty + dy),
            static_cast<float>(building.getTW()), static_cast<float>(building.getTH())};
}

engine::Size pixelsOf(const Building& building) {
    return GameMapUtil::getContentSize(building.getTW(), building.getTH());
}

void zoomOnto(int x, int y, float seconds) {
    mox::GridLayer* map = grid();
    if (MapScrollView* view = map ? map->getScrollView() : nullptr)
        view->setZoomScaleByTile(kTutorialZoom, engine::Rect(x, y, 1, 1), seconds, true);
}

void emptyDialogs(TutoLayer& layer) {
    layer.dialogNode->removeAllChildren();
}

void queue(TutoLayer& layer, const char* key, int dialogType, int npc) {
    layer.dialogQueue->addObject(TutoDialogInfo::createInfo(text(key), dialogType, npc));
}

void modeAndAction(TutoLayer& layer, int mode, int action) {
    layer.touchMode = mode;
    layer.touchAction = action;
}

void arrowOn(const Building* building, float dx, float dy) {
    if (BuildingLayer* target = layerOf(building))
        target->showTutoJianTou(engine::Point(dx, dy));
}

void removeArrowOn(const Building* building) {
    if (BuildingLayer* target = layerOf(building))
        target->hideTutoJianTou();
}

void hideGuide(TutoLayer& layer) {
    if (layer.npcNode)
        layer.npcNode->setVisible(false);
}

void pointAtShopButton(TutoLayer& layer) {
    HomeLayer* hud = home();
    if (hud)
        pointAtArea(layer, hud->getShopBtnArea(), 0, kArrowAboveTap, 0);
}

void countdownOn(const Building* building) {
    HomeLayer* hud = home();
    BuildingLayer* target = layerOf(building);
    if (hud && target)
        hud->showBuildCreateTime(target);
}

// On null the script has already been ended, so the caller must return without setting up the
// step.
Building* neededBuilding(TutoLayer& layer, int kind) {
    Building* building = hostBuilding(kind);
    if (!building)
        layer.initTutoStatus();
    return building;
}

// Sets only the level: subStage and stepId must be in place before, as show performs stepId at
// once. With a first step of 501, a start at 503 sets the zoom first, while a start at 501 leaves
// it to the script.
void start(TutoLayer& layer, int level, int firstStep, void (*show)(TutoLayer&)) {
    layer.levelScript = level;
    if (layer.stepId != firstStep)
        layer.checkMapScroolViewStatus();
    show(layer);
}

void guideAt(TutoLayer& layer, int x, int y, const char* key) {
    layer.createNpcMovieWithDialog(1, x, y, text(key));
}

// The offset moves the arrow, not the area that takes the tap. An area at (100, 20) of 80 x 60
// with dy 70 puts the arrow at (140, 120). The touch mode is not set here; the rectangle counts
// once the step chooses kTapInRect.
void pointAtArea(TutoLayer& layer, const engine::Rect& area, float dx, float dy, int kind) {
    layer.allowedRect = area;
    layer.dialogNode->addChild(layer.createJT(
        area.origin + engine::Point(area.size.width / 2 + dx, area.size.height / 2 + dy), kind));
}

}  // namespace tuto_steps
