#pragma once

#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

class TuDiBuildLayer;

// The manager of crop fields (building type 0): walks a field through its statuses every frame
// (built, empty, growing, ripe), answers taps with the countdown bubble or the drag overlay, seeds
// and harvests the fields the overlay's item is dragged over, and finishes a growing crop for premium
// currency. Commands 30000 (seeded), 30001 (harvested) and 30002 (sped up), batched.
class TuDiManager : public BuildingManager, public SingletonSeam<TuDiManager> {
public:
    using SingletonSeam<TuDiManager>::getInstance;
    using SingletonSeam<TuDiManager>::Destory;
    using SingletonSeam<TuDiManager>::exists;
    using SingletonSeam<TuDiManager>::replaceInstance;

    // The crop's fly-in follows the experience's by this much, and each drop the one before.
    static constexpr float kFlyInStep = 0.1f;

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // A ripe field under the harvest tool is harvested (1, or 3 when the crop does not fit the
    // storage); an empty field under a seed it may grow goes through the material gate (its answer:
    // 1 going ahead, 3 the purchase window is open); anything else 0.
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int unused) override;
    // Finishes the growing crop: 1 (also when nothing was left or the crop has no price), 0 when the
    // player has too little premium currency (the window is open).
    int speedUpProduct(BuildingLayer* layer, int unused) override;

    void buildingInProducting(TuDiBuildLayer* layer);
    void buildingInProductFinish(TuDiBuildLayer* layer);

private:
    int harvest(TuDiBuildLayer* layer, ItemConfig* tool);
    int seed(TuDiBuildLayer* layer, ItemConfig* crop);
};
