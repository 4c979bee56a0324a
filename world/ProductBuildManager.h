#pragma once

#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

class ProductBuildLayer;

// The manager of production machines (building type 2): its tick finishes the products whose time
// has come and lets the clip follow the status; a tap collects the oldest finished good, or opens
// the production window; the production window queues an item (optByItemConfig) and finishes the
// current one for premium currency (speedUpProduct). Commands 40000 (queued), 40001 (collected) and
// 40002 (sped up), batched.
class ProductBuildManager : public BuildingManager, public SingletonSeam<ProductBuildManager> {
public:
    using SingletonSeam<ProductBuildManager>::getInstance;
    using SingletonSeam<ProductBuildManager>::Destory;
    using SingletonSeam<ProductBuildManager>::exists;
    using SingletonSeam<ProductBuildManager>::replaceInstance;

    static constexpr const char* kRepairingSound = "Repairing.mp3";

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    // A move or turn also moves the goods' icons.
    int changeBuildInfo(BuildingLayer* layer, int how) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // Queues one item the machine makes and has room for: 1; 0 when it may not (or the materials are
    // short: the purchase window is open).
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int unused) override;
    // Finishes the current product for premium currency: 1; 0 with nothing to finish, or too little
    // premium currency (the window is open).
    int speedUpProduct(BuildingLayer* layer, int unused) override;

    // Collects the oldest finished good when the storage has room; otherwise (after the storage tip)
    // opens the production window.
    void collectProduct(ProductBuildLayer* layer);
};
