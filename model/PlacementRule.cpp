/*
 * Decides whether a rectangle of tiles may take a building. isFreeOnFarm turns a farm's records
 * into a taken test and hands it, with the settings' world and kept-free areas, to isPlaceable,
 * which applies the rule without knowing where the tests come from. Roads and points are parsed
 * from the settings text on each call, so changed settings count at once. Buildings cover
 * half-open tile ranges, while no-build points are tested against closed edges.
 */
#include "model/PlacementRule.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {

// Each ";" entry of a settings text split at ":" into decimal numbers; entries with fewer than
// `fields` parts are skipped.
std::vector<std::vector<float>> numberEntries(const std::string& text, std::size_t fields) {
    std::vector<std::vector<float>> out;
    for (const std::string& entry : velquorn_split(text, ";")) {
        std::vector<std::string> parts = velquorn_split(entry, ":");
        // Extra parts are ignored: with fields 2, "3:4:9" gives 3 and 4, while "3" alone is
        // dropped.
        if (parts.size() < fields)
            continue;
        std::vector<float> numbers;
        // strtod reads a part without a leading number as 0, so such an entry stays in the result
        // with a 0 in it.
        for (std::size_t i = 0; i < fields; ++i)
            numbers.push_back(static_cast<float>(std::strtod(parts[i].c_str(), nullptr)));
        out.push_back(std::move(numbers));
    }
    return out;
}

engine::Rect tiles(int x, int y, int w, int h) {
    return engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h));
}

bool covers(const Building& building, int column, int row) {
    BuildingConfig* config = building.getConfig();
    if (!config)
        return false;
    // A flipped building swaps its sides: a kind 2 wide and 3 high then covers 3 columns and 2
    // rows.
    const int w = building.flip ? config->th : config->tw, h = building.flip ? config->tw : config->th;
    return column >= building.tx && column < building.tx + w && row >= building.ty && row < building.ty + h;
}

bool anyCovers(const engine::Array* list, const Building* moving, int column, int row) {
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        auto* building = static_cast<Building*>(list->objectAtIndex(i));
        // The building being moved is skipped by address, so it may overlap its own old tiles; a
        // null pointer skips none.
        if (building != moving && covers(*building, column, row))
            return true;
    }
    return false;
}

}  // namespace

std::vector<engine::Rect> PlacementRule::roads() {
    SystemConfig* settings = GameData::getSystemConfig();
    constexpr std::size_t kRoadFields = 4;
    std::vector<engine::Rect> out;
    for (const std::vector<float>& road : numberEntries(settings ? settings->initRoadInfo : "", kRoadFields))
        out.emplace_back(road[0], road[1], road[2], road[3]);
    return out;
}

std::vector<engine::Point> PlacementRule::noBuildPoints() {
    SystemConfig* settings = GameData::getSystemConfig();
    constexpr std::size_t kPointFields = 2;
    std::vector<engine::Point> out;
    for (const std::vector<float>& point : numberEntries(settings ? settings->unplaceInfo : "", kPointFields))
        out.emplace_back(point[0], point[1]);
    return out;
}

bool PlacementRule::overlapsRoad(const std::vector<engine::Rect>& roads, const engine::Rect& rect) {
    for (const engine::Rect& road : roads) {
        if (road.overlapsStrictly(rect))
            return true;
    }
    return false;
}

bool PlacementRule::holdsNoBuildPoint(const std::vector<engine::Point>& points, const engine::Rect& rect) {
    for (const engine::Point& point : points) {
        // Both edges count: a rectangle at x 4 with width 2 holds a point at x 6, though its tiles
        // are columns 4 and 5.
        if (rect.getMinX() <= point.x && point.x <= rect.getMaxX() && rect.getMinY() <= point.y &&
            point.y <= rect.getMaxY())
            return true;
    }
    return false;
}

bool PlacementRule::keptFreeBySettings(const engine::Rect& rect) {
    return overlapsRoad(roads(), rect) || holdsNoBuildPoint(noBuildPoints(), rect);
}

bool PlacementRule::isPlaceable(const engine::Rect& world, int x, int y, int w, int h, const Taken& taken,
                                const KeptFree& keptFree, const mox::Player* farm) {
    if (world.size.width == 0 || world.size.height == 0)
        return false;
    auto inWorld = [&world](int column, int row) {
        return world.containsPoint(engine::Point(static_cast<float>(column), static_cast<float>(row)));
    };
    // The loops below test nothing when w or h is 0, so the origin is checked on its own.
    if (!inWorld(x, y))
        return false;
    for (int column = x; column < x + w; ++column) {
        for (int row = y; row < y + h; ++row) {
            if (!inWorld(column, row) || taken(column, row))
                return false;
        }
    }
    const engine::Rect rect = tiles(x, y, w, h);
    // These tests take the whole rectangle and run only after each of its tiles has passed.
    return !keptFree(rect) && (!farm || farm->checkIsInUnlockArea(rect));
}

engine::Rect PlacementRule::settingsWorld() {
    SystemConfig* settings = GameData::getSystemConfig();
    // The empty rectangle has no size, which isPlaceable refuses, so without settings no building
    // can be placed.
    return settings ? tiles(settings->startTx, settings->startTy, settings->initTW, settings->initTH)
                    : engine::Rect();
}

bool PlacementRule::isFreeOnFarm(mox::Player& farm, int kind, int x, int y, int flip,
                                 const Building* moving) {
    BuildingConfig* config = GameConfig::getRow<BuildingConfig>(kind);
    if (!config)
        return false;
    // Must precede the reading of obstacleList, since the pointer taken below is the list as this
    // call leaves it.
    farm.createObstacleBuild();
    const engine::Array* placed = farm.buildList.get();
    const engine::Array* obstacles = farm.obstacleList.get();
    auto taken = [&](int column, int row) {
        return anyCovers(placed, moving, column, row) || anyCovers(obstacles, moving, column, row);
    };
    const int w = flip ? config->th : config->tw, h = flip ? config->tw : config->th;
    return isPlaceable(settingsWorld(), x, y, w, h, taken, &keptFreeBySettings, &farm);
}
