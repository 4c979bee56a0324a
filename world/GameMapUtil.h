#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

// The conversions between the farm's map-layer pixels (the node space of the map's ground layer,
// where every map object stands) and screen points (the engine's world space, where touches arrive).
// The map grid hands in the map when it builds the view; without a ground layer every answer is zero.
class GameMapUtil {
public:
    GameMapUtil() = delete;

    static void setMap(engine::TMXTiledMap* map);
    static engine::TMXTiledMap* getMap();
    static void setMapLayer(engine::TMXLayer* layer);
    static engine::TMXLayer* getMapLayer();
    // Forgets the map and its layer when they are still those of this map (the map grid that made
    // them is going).
    static void forgetMap(engine::TMXTiledMap* map);

    // Through the ground layer's transform (scroll and zoom included).
    static engine::Point screenPositionToMapLocation(const engine::Point& screen);
    static engine::Point mapPositionToScreenPosition(const engine::Point& map);
    // The map-layer point under the middle of the visible screen (where fly-offs of no building start).
    static engine::Point getMapPositionInScreenCenter();
};
