#pragma once

#include <string>

#include "engine/base/Geometry.h"

class Building;
class BuildingLayer;
class HomeLayer;
class TutoLayer;
namespace mox {
class GridLayer;
class Player;
}  // namespace mox

// The small operations the level scripts are written in: the host's farm, the map and HUD, the guide's
// dialogs, the arrows and the touch mode of a step. Each is safe without a host, map or HUD.
namespace tuto_steps {

constexpr float kTutorialZoom = 0.7f;
constexpr float kArrowAboveTap = 70;

// The localised text of a key, the key itself without one.
std::string text(const char* key);
mox::Player* host();
Building* hostBuilding(int kind);
int optTimes(int op, int sub = 0);
mox::GridLayer* grid();
HomeLayer* home();
BuildingLayer* layerOf(const Building* building);
// A building's tile rectangle moved by (dx, dy).
engine::Rect tilesOf(const Building& building, int dx = 0, int dy = 0);
engine::Size pixelsOf(const Building& building);
// Zooms the map to the tutorial's zoom onto a tile.
void zoomOnto(int x, int y, float seconds);

void emptyDialogs(TutoLayer& layer);
void queue(TutoLayer& layer, const char* key, int dialogType, int npc);
void modeAndAction(TutoLayer& layer, int mode, int action);
void arrowOn(const Building* building, float dx, float dy);
void removeArrowOn(const Building* building);
void hideGuide(TutoLayer& layer);
// The tap the HUD's shop button must take, with the arrow over it.
void pointAtShopButton(TutoLayer& layer);
void countdownOn(const Building* building);
// Ends the running script when a step misses the building it is about, so no claimed screen is left
// waiting for a tap that cannot come.
Building* neededBuilding(TutoLayer& layer, int kind);
// The guide at tile (x, y) playing its talking clip, saying the text of the key (0, 0: where it stands).
void guideAt(TutoLayer& layer, int x, int y, const char* key);
// A level's check found its step: the script starts there, the map at the tutorial's zoom unless the
// script starts at its first step.
void start(TutoLayer& layer, int level, int firstStep, void (*show)(TutoLayer&));

// The tap a claimed screen must take in a screen area (a HUD button's), with the arrow of the kind
// that far from the area's centre.
void pointAtArea(TutoLayer& layer, const engine::Rect& area, float dx, float dy, int kind);

}  // namespace tuto_steps
