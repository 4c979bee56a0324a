#pragma once

#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

// The manager of decorations (building type 4): they only stand on the map (and are the one kind
// that may go back into storage in edit mode). Its tick joins the fence pieces; a tap at home plays
// the building click sound; nothing can be dragged onto them.
class GarnishBuildManager : public BuildingManager, public SingletonSeam<GarnishBuildManager> {
public:
    using SingletonSeam<GarnishBuildManager>::getInstance;
    using SingletonSeam<GarnishBuildManager>::Destory;
    using SingletonSeam<GarnishBuildManager>::exists;
    using SingletonSeam<GarnishBuildManager>::replaceInstance;

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    int optByItemConfig(BuildingLayer* /*layer*/, ItemConfig* /*item*/, int /*unused*/) override {
        return kNothingDone;
    }
};
