/*
 * Gives decorations their own layer class and hands each step on to it, passing false because the
 * piece being dragged in edit mode is stepped by the map instead.
 */
#include "world/GarnishBuildManager.h"

#include "world/GarnishBuildLayer.h"
#include "world/KindSupport.h"

BuildingLayer* GarnishBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return GarnishBuildLayer::create();
}

void GarnishBuildManager::tick(BuildingLayer* layer, float seconds) {
    if (auto* decoration = dynamic_cast<GarnishBuildLayer*>(layer))
        decoration->tick(seconds, false);
}

void GarnishBuildManager::onClick(BuildingLayer* layer, const engine::Point& /*touch*/) {
    if (layer && !kindsupport::isVisiting())
        layer->playNormalClickSound(0);
}
