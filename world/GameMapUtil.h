#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

// The conversions between the farm's three coordinate spaces and the measures of tile rectangles:
// tile coordinates (column, row), map-layer pixels (the node space of the map's ground layer, where
// every map object stands) and screen points (the engine's world space, where touches arrive). A
// tile rectangle covers columns x to x + w - 1 and rows y to y + h - 1.
//
// All arithmetic is single precision, and "truncate" rounds toward zero, so the drawing orders and
// tiles match the server's layout exactly. The map grid hands in the map when it builds the view;
// without a map (none loaded, or a grid that is gone) or with a tile size of 0 every answer is zero.
class GameMapUtil {
public:
    GameMapUtil() = delete;

    // The largest drawing order; an object's order is this minus the y of its centre.
    static constexpr float kZOrderBase = 10000000.0f;

    static void setMap(engine::TMXTiledMap* map);
    static engine::TMXTiledMap* getMap();
    static void setMapLayer(engine::TMXLayer* layer);
    static engine::TMXLayer* getMapLayer();
    static void setMaxPoint(const engine::Point& point);
    static engine::Point getMaxPoint();
    static void setMinPoint(const engine::Point& point);
    static engine::Point getMinPoint();
    // Forgets the map, its layer and the limits when they are still those of this map (the map grid
    // that made them is going).
    static void forgetMap(engine::TMXTiledMap* map);

    // Map size in tiles and tile size in pixels, from the map.
    static engine::Size getMapSize();
    static engine::Size getTileSize();

    // The left-bottom corner of the tile's picture box in the ground layer.
    static engine::Point layerLocationFromTilePos(const engine::Point& tile);
    static engine::Point getScreenPosition(const engine::Point& tile);
    // Through the ground layer's transform (scroll and zoom included).
    static engine::Point screenPositionToMapLocation(const engine::Point& screen);
    static engine::Point mapPositionToScreenPosition(const engine::Point& map);
    // The tile under a map-layer point; a point left of or below the origin truncates to 0. The flag
    // is not used.
    static engine::Point tilePosFromMapPostion(const engine::Point& map, bool flag);
    static engine::Point tilePosFromLocation(const engine::Point& screen, bool flag);
    static engine::Point tilePosFromLocation(const engine::Point& screen);
    // The tile under the middle of the window.
    static engine::Point getTheCenterTilePoint();
    // The map-layer point under the middle of the visible screen (where fly-offs of no building start).
    static engine::Point getMapPositionInScreenCenter();

    // Pixel size of a w x h tile rectangle: ((w + h) x tile width / 2, (w + h) x tile height / 2).
    static engine::Size getContentSize(int w, int h);
    // Left-bottom corner and centre of the rectangle's pixel box.
    static engine::Point getLeftBottomPoint(const engine::Rect& rect);
    static engine::Point getCenterPosition(const engine::Rect& rect);
    // Drawing order of an object standing on the rectangle: lower on the screen is drawn in front.
    static int getZOrder(const engine::Rect& rect);
    // The centre (flag non-zero) or the left-bottom corner on screen.
    static engine::Point getScreenPositionByTileRect(const engine::Rect& rect, int flag);
    // The pixel box on screen: its left-bottom corner and twice the distance to its centre.
    static engine::Rect getScreenRect(const engine::Rect& rect);
    // The origin tile of a w x h rectangle whose pixel box has its left-bottom corner at the point.
    static engine::Point tilePosFromLeftMapPostion(const engine::Point& map, int w, int h);
    static int getZOrderByLeftMapPosition(const engine::Point& map, int w, int h);
};
