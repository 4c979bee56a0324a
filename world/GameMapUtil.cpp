#include "world/GameMapUtil.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"

namespace {

struct MapState {
    engine::RefPtr<engine::TMXTiledMap> map;
    engine::RefPtr<engine::TMXLayer> layer;
};

MapState& state() {
    static MapState s;
    return s;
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

void GameMapUtil::forgetMap(engine::TMXTiledMap* map) {
    if (state().map.get() == map)
        state() = MapState();
}

engine::Point GameMapUtil::screenPositionToMapLocation(const engine::Point& screen) {
    return state().layer ? state().layer->convertToNodeSpace(screen) : engine::Point();
}

engine::Point GameMapUtil::mapPositionToScreenPosition(const engine::Point& map) {
    return state().layer ? state().layer->convertToWorldSpace(map) : engine::Point();
}

engine::Point GameMapUtil::getMapPositionInScreenCenter() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Point origin = director->getVisibleOrigin();
    return screenPositionToMapLocation(origin + engine::Point(visible.width / 2, visible.height / 2));
}
