/*
 * Converts between tiles, map-layer pixels and screen points, and derives boxes and drawing orders
 * from tile rectangles. Everything rests on one shared state holding the map, its ground layer and
 * two limit points, which must be set before the results mean anything. Screen points pass through
 * the layer's transform to map pixels and from there to tiles; the other way runs in reverse.
 * Rectangle measures build on each other: corner, then centre, then drawing order.
 */
#include "world/GameMapUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"

namespace {

struct MapState {
    engine::RefPtr<engine::TMXTiledMap> map;
    engine::RefPtr<engine::TMXLayer> layer;
    engine::Point maxPoint;
    engine::Point minPoint;
};

// Built on the first call, so it does not depend on the initialisation order of other static
// objects. The RefPtr members keep map and layer alive until they are replaced or forgotten.
MapState& state() {
    static MapState s;
    return s;
}

// Float to int toward zero, so -0.7 becomes 0. A value beyond int (only a map file with absurd sizes
// gets there) stops at the limit rather than overflowing.
int truncate(float value) {
    constexpr float kLow = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
    // NaN has to be caught before the clamp, which would pass it through to a cast with undefined
    // behaviour. The upper limit is not INT_MAX because that rounds up to 2^31 as a float, one
    // past the int range.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, kLow, kHigh));
}

float truncated(float value) {
    return static_cast<float>(truncate(value));
}

// Whether the map is there with tiles of a size to divide by.
bool hasTiles() {
    const engine::Size tile = GameMapUtil::getTileSize();
    return state().map && tile.width != 0 && tile.height != 0;
}

}  // namespace

void GameMapUtil::setMap(engine::TMXTiledMap* map) {
    state().map = map;
}

engine::TMXTiledMap* GameMapUtil::getMap() {
    return state().map.get();
}

void GameMapUtil::setMapLayer(engine::TMXLayer* layer) {
    state().layer = layer;
}

engine::TMXLayer* GameMapUtil::getMapLayer() {
    return state().layer.get();
}

void GameMapUtil::setMaxPoint(const engine::Point& point) {
    state().maxPoint = point;
}

engine::Point GameMapUtil::getMaxPoint() {
    return state().maxPoint;
}

void GameMapUtil::setMinPoint(const engine::Point& point) {
    state().minPoint = point;
}

engine::Point GameMapUtil::getMinPoint() {
    return state().minPoint;
}

void GameMapUtil::forgetMap(engine::TMXTiledMap* map) {
    // The comparison protects a newer map: if another grid has already set its own, the late call
    // of the old grid changes nothing.
    if (state().map.get() == map)
        state() = MapState();
}

engine::Size GameMapUtil::getMapSize() {
    return state().map ? state().map->getMapSize() : engine::Size();
}

engine::Size GameMapUtil::getTileSize() {
    return state().map ? state().map->getTileSize() : engine::Size();
}

// One column more moves half a tile right and half a tile down, one row more half a tile left and
// half a tile down. On a 10 x 10 map with 64 x 32 tiles, tile (0, 0) lands at (288, 288), (0, 9)
// at (0, 144) and (9, 9) at (288, 0).
engine::Point GameMapUtil::layerLocationFromTilePos(const engine::Point& tile) {
    const engine::Size map = getMapSize(), size = getTileSize();
    return {size.width / 2 * (map.width + tile.x - tile.y - 1),
            size.height / 2 * (map.height * 2 - tile.x - tile.y - 2)};
}

engine::Point GameMapUtil::getScreenPosition(const engine::Point& tile) {
    return mapPositionToScreenPosition(layerLocationFromTilePos(tile));
}

engine::Point GameMapUtil::screenPositionToMapLocation(const engine::Point& screen) {
    return state().layer ? state().layer->convertToNodeSpace(screen) : engine::Point();
}

engine::Point GameMapUtil::mapPositionToScreenPosition(const engine::Point& map) {
    return state().layer ? state().layer->convertToWorldSpace(map) : engine::Point();
}

engine::Point GameMapUtil::tilePosFromMapPostion(const engine::Point& map, bool /*flag*/) {
    if (!hasTiles())
        return {};
    // Undoes layerLocationFromTilePos after flipping y, since rows count downward. On the same 10
    // x 10 map the middle of tile (3, 5) is (256, 176): tx is 4, inverted is 10 - 5.5 = 4.5, and
    // 3.5 and 5.5 truncate to (3, 5). The result is not limited to the map, so a point outside it
    // can give a tile that does not exist.
    const engine::Size mapSize = getMapSize(), tile = getTileSize();
    const float tx = map.x / tile.width;
    const float ty = map.y / tile.height;
    const float inverted = mapSize.height - ty;
    return {truncated((inverted + tx) - mapSize.width * 0.5f),
            truncated((inverted - tx) + mapSize.width * 0.5f)};
}

engine::Point GameMapUtil::tilePosFromLocation(const engine::Point& screen, bool flag) {
    return tilePosFromMapPostion(screenPositionToMapLocation(screen), flag);
}

engine::Point GameMapUtil::tilePosFromLocation(const engine::Point& screen) {
    return tilePosFromLocation(screen, true);
}

engine::Point GameMapUtil::getTheCenterTilePoint() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return tilePosFromLocation(engine::Point(window.width / 2, window.height / 2));
}

engine::Point GameMapUtil::getMapPositionInScreenCenter() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Point origin = director->getVisibleOrigin();
    // The visible area need not start at zero, so its origin is added before the conversion.
    return screenPositionToMapLocation(origin + engine::Point(visible.width / 2, visible.height / 2));
}

// Each column and each row adds half a tile in both directions: 3 x 2 tiles of 64 x 32 give 160 x
// 80.
engine::Size GameMapUtil::getContentSize(int w, int h) {
    const engine::Size tile = getTileSize();
    const auto sum = static_cast<float>(w + h);
    return {sum * tile.width * 0.5f, sum * tile.height * 0.5f};
}

engine::Point GameMapUtil::getLeftBottomPoint(const engine::Rect& rect) {
    // For the rectangle (3, 5) of 2 x 2 tiles the last column is 4 and the last row 6. Tile (3, 6)
    // gives x 192 and tile (4, 6) gives y 128 on the 10 x 10 map.
    const float lastColumn = truncated(rect.origin.x + truncated(rect.size.width) - 1.0f);
    const float lastRow = truncated(rect.origin.y + truncated(rect.size.height) - 1.0f);
    // The left-most tile (first column, last row) gives x; the lowest (last column, last row) gives y.
    const engine::Point left = layerLocationFromTilePos(engine::Point(rect.origin.x, lastRow));
    const engine::Point lowest = layerLocationFromTilePos(engine::Point(lastColumn, lastRow));
    return {left.x, lowest.y};
}

engine::Point GameMapUtil::getCenterPosition(const engine::Rect& rect) {
    const engine::Size size = getContentSize(truncate(rect.size.width), truncate(rect.size.height));
    const engine::Point corner = getLeftBottomPoint(rect);
    return {corner.x + size.width * 0.5f, corner.y + size.height * 0.5f};
}

int GameMapUtil::getZOrder(const engine::Rect& rect) {
    // At this magnitude floats are 1.0 apart: the subtraction rounds to nearest, ties to even.
    const float order = kZOrderBase - getCenterPosition(rect).y;
    // With the centre at y 160 the order is 9999840. A centre at 160.5 gets the same one, because
    // the half rounds to the even neighbour.
    return truncate(order);
}

engine::Point GameMapUtil::getScreenPositionByTileRect(const engine::Rect& rect, int flag) {
    return mapPositionToScreenPosition(flag != 0 ? getCenterPosition(rect) : getLeftBottomPoint(rect));
}

engine::Rect GameMapUtil::getScreenRect(const engine::Rect& rect) {
    const engine::Point corner = mapPositionToScreenPosition(getLeftBottomPoint(rect));
    const engine::Point centre = mapPositionToScreenPosition(getCenterPosition(rect));
    // Both points have been through the layer's transform, so the size grows with the zoom: a 128
    // x 64 box at zoom 2 measures 256 x 128.
    return {corner, engine::Size(2 * (centre.x - corner.x), 2 * (centre.y - corner.y))};
}

engine::Point GameMapUtil::tilePosFromLeftMapPostion(const engine::Point& map, int w, int h) {
    const engine::Size size = getContentSize(w, h);
    // The centre of the rectangle's top tile, which is its origin tile.
    return tilePosFromMapPostion(
        engine::Point(map.x + size.width * 0.5f, map.y + (size.height - getTileSize().height * 0.5f)), true);
}

// Snaps to a tile before the order is taken, so small pixel shifts within that tile do not change
// it. The corner (192, 128) of a 2 x 2 box gives tile (3, 5) and order 9999840.
int GameMapUtil::getZOrderByLeftMapPosition(const engine::Point& map, int w, int h) {
    const engine::Point origin = tilePosFromLeftMapPostion(map, w, h);
    return getZOrder(engine::Rect(origin.x, origin.y, static_cast<float>(w), static_cast<float>(h)));
}
