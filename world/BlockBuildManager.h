#pragma once

#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

class BlockBuildLayer;

// The manager of obstacles (building type 6): a tap opens the overlay of the removal tool; the tool
// dragged over an obstacle clears it for experience and drop items and ends the drag. Command 10006
// with the obstacle's index in the settings' list of initial obstacles, batched.
class BlockBuildManager : public BuildingManager, public SingletonSeam<BlockBuildManager> {
public:
    using SingletonSeam<BlockBuildManager>::getInstance;
    using SingletonSeam<BlockBuildManager>::Destory;
    using SingletonSeam<BlockBuildManager>::exists;
    using SingletonSeam<BlockBuildManager>::replaceInstance;

    // The experience flies in once the clearing has begun.
    static constexpr float kExpDelay = 0.8f;

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // Whatever was dragged: the removal tool through the material gate, and 3 (one obstacle a drag);
    // 0 for an obstacle that has no removal tool.
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int unused) override;

    // Clears the obstacle: 1; 3 without the tool (the purchase window is open); 0 for a row without
    // a removal tool (out of step).
    int removeBuilding(BlockBuildLayer* layer);
};
