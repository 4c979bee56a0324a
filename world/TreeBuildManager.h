#pragma once

#include "platform/SingletonSeam.h"
#include "world/BuildingManager.h"

class TreeBuildLayer;

// The manager of fruit trees (building type 3): its tick grows the fruit round after round and shows
// the stage; a tap opens the overlay of the harvest tool, of the removal tool and the help request,
// confirms a friend's help or sends the thank-you letter; a visitor's tap helps a tree that waits for
// help. Commands 50000 (harvest), 50001 (speed-up), 50002 (removal), 50005 (help confirmed) and
// 50006 (thanks), batched; 50003 (help asked) and 50004 (a visitor helps), at once.
class TreeBuildManager : public BuildingManager, public SingletonSeam<TreeBuildManager> {
public:
    using SingletonSeam<TreeBuildManager>::getInstance;
    using SingletonSeam<TreeBuildManager>::Destory;
    using SingletonSeam<TreeBuildManager>::exists;
    using SingletonSeam<TreeBuildManager>::replaceInstance;

    // A drag passes a tree many times: one operation on the same tree in this time.
    static constexpr double kRepeatSeconds = 0.8;
    static constexpr const char* kUnknownHelper = "Guset";

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // Harvest of a ripe tree (1; 3 when the storage is full or the tree withers); the removal tool
    // over a withered tree (3: the drag ends); the help request over a withered tree (1); else 0.
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int unused) override;
    // Finishes the growing fruit: 1 (also with nothing left), 0 when the player has too little
    // premium currency (the window is open).
    int speedUpProduct(BuildingLayer* layer, int unused) override;

    int collectTreeFood(TreeBuildLayer* layer);
    // The removal tool through the material gate; the layer goes with its "clear" clip.
    int removeBuilding(TreeBuildLayer* layer);
    int needHelpAction(TreeBuildLayer* layer);
    int treeHelpAction(TreeBuildLayer* layer);
    int treeHelpComfirmAction(TreeBuildLayer* layer);
    int sendThanksAction(TreeBuildLayer* layer);
    void buildingInProducting(TreeBuildLayer* layer);
    void buildingInProductFinish(TreeBuildLayer* layer);

    double getLastOperationTime() const { return lastOperationTime_; }
    int getLastOperatedTree() const { return lastTree_; }

private:
    double lastOperationTime_ = 0;
    int lastTree_ = 0;
};
