#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace mox {
class Player;
}
class Building;

// Where a building may stand on a farm, the rule alone: the map grid passes every add, move and turn
// through it with the tiles its layers hold, and the server with the tiles the farm's records hold.
class PlacementRule {
public:
    // Whether a tile is taken by a building or a standing obstacle.
    using Taken = std::function<bool(int column, int row)>;

    // The roads of the settings' "initRoadInfo" ("x:y:w:h" joined by ";") and its no-build points
    // ("unplaceInfo", "x:y" joined by ";"); none without settings.
    static std::vector<engine::Rect> roads();
    static std::vector<engine::Point> noBuildPoints();
    // Whether the rectangle overlaps a road (strictly: touching one does not count).
    static bool overlapsRoad(const std::vector<engine::Rect>& roads, const engine::Rect& tiles);
    // Whether a no-build point lies in the rectangle, far edges included.
    static bool holdsNoBuildPoint(const std::vector<engine::Point>& points, const engine::Rect& tiles);
    // Whether the rectangle is kept free although nothing stands there: a road or a no-build point.
    using KeptFree = std::function<bool(const engine::Rect& tiles)>;
    // The settings' roads and no-build points, read now.
    static bool keptFreeBySettings(const engine::Rect& tiles);
    // Inside the world (every tile, far edges included), on tiles not taken, on none kept free, and
    // not on the farm's locked land (no farm: none locked).
    static bool isPlaceable(const engine::Rect& world, int x, int y, int w, int h, const Taken& taken,
                            const KeptFree& keptFree, const mox::Player* farm);
    // The farm's world as the settings give it ("startTx", "startTy", "initTW", "initTH"); empty
    // without settings.
    static engine::Rect settingsWorld();
    // isPlaceable on the farm's records, the settings' world and the tiles of its placed buildings
    // (all but `moving`) and of its standing obstacles taken, for a building of the kind at the flip.
    static bool isFreeOnFarm(mox::Player& farm, int kind, int x, int y, int flip, const Building* moving);
};
