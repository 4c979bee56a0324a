#pragma once

#include "engine/base/Geometry.h"
#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

class BuildingLayer;
class FunctionBuildLayer;

// The kind manager of the function buildings (table type 5): their per-frame signs (the mystery box
// by the achievement board, the notices of the roadside shop, the activity board, the mailbox and the
// exploration buildings, the order board's expired cart orders), their construction display, and
// the tap that opens each building's feature window.
class FunctionBuildManager : public BuildingManager, public SingletonSeam<FunctionBuildManager> {
public:
    using SingletonSeam<FunctionBuildManager>::getInstance;
    using SingletonSeam<FunctionBuildManager>::Destory;
    using SingletonSeam<FunctionBuildManager>::exists;
    using SingletonSeam<FunctionBuildManager>::replaceInstance;

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    // The order board's cart goes along when the board is moved.
    int changeBuildInfo(BuildingLayer* layer, int how) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // A tap on a built building: its feature window, or the unlock level.
    void clickInFree(BuildingLayer* layer, const engine::Point& touch);
    // The mystery box beside the achievement board, once one may be shown.
    void checkSteryBox();
};
