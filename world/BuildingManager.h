#pragma once

#include "engine/base/Geometry.h"
#include "platform/SingletonSeam.h"

class Building;
class BuildingConfig;
class BuildingLayer;
class ItemConfig;

// The building actions shared by every kind: placing a bought building, moving, turning and storing
// it, taking it out of storage, opening a finished construction, finishing it at once, repairing,
// extra capacity, star experience, raising the granary or warehouse, opening expansion land and a
// tap on locked land. Each action changes the host player first, then queues its command (batched)
// and re-publishes the host.
//
// It is also the base of the kind managers. getManagetByType picks the manager of a building table
// type; every building layer talks to its building through it. A kind manager derives from this
// class, overrides the virtual operations below (createBuildInstance returns its own layer class,
// tick drives its states and calls BuildingLayer::showCreateImage, onClick opens its panels,
// optByItemConfig answers the drag overlay), and gets its case in getManagetByType and its place in
// Destory. A machine's manager refreshes its product display after a move (override changeBuildInfo
// and call this one first).
class BuildingManager : public SingletonSeam<BuildingManager> {
public:
    // changeBuildInfo: how.
    static constexpr int kPlace = 0;
    static constexpr int kMove = 1;
    static constexpr int kStore = 2;
    // Results of the static actions.
    static constexpr int kDone = 1;
    static constexpr int kRefused = 2;
    static constexpr int kShort = 3;
    // Results of optByItemConfig as the drag overlay reads them (any other value: nothing done).
    static constexpr int kNothingDone = 0;
    static constexpr int kOperated = 1;
    static constexpr int kStopDrag = 3;

    ~BuildingManager() override = default;

    // Destroys every kind manager, then the base (the game restart).
    static void Destory();

    // The manager of a building table type: the kind's, or the base for a type without one.
    static BuildingManager* getManagetByType(int type);
    // The map object of a building, made by the manager of its kind, not yet set up (the caller runs
    // initWithBuild); null for a record whose kind has no table row.
    static BuildingLayer* createBuild(Building* building);
    // The same for a row (a shop purchase; the shop runs initWithBuildConfig).
    static BuildingLayer* createBuildByConfig(BuildingConfig* config);

    // A tap on locked land: its area's level and neighbour tips, else the expansion window (1).
    static int clickInUnlockArea(int x, int y);
    // Opens an expansion area (the land expansion window).
    static int expansionUnlockMapAction(int areaId);
    // Raises the granary (1001) or the warehouse (1002) one level (the storage window).
    static int updateBuilding(Building* building);
    // Buys the experience of the building kind's next star (the star window).
    static int speedBuildStarAction(BuildingLayer* layer);

    // --- The kinds' operations, with the base behaviour --------------------------------------------
    // A new auto-released layer for the kind (the base: the plain building layer).
    virtual BuildingLayer* createBuildInstance(BuildingConfig* config);
    // Places a bought building (kPlace), stores its new place or flip (kMove), puts it into storage
    // (kStore); 1 done, 0 not.
    virtual int changeBuildInfo(BuildingLayer* layer, int how);
    // Opens a finished construction.
    virtual int finishBuildingCreate(BuildingLayer* layer);
    // Repairs a broken function building: 1 done, 3 too little gold (the gold window is open), 0 for
    // any other building (out of step).
    virtual int repairBuilding(BuildingLayer* layer);
    // The building's per-frame step.
    virtual void tick(BuildingLayer* /*layer*/, float /*seconds*/) {}
    // A tap on the building.
    virtual void onClick(BuildingLayer* /*layer*/, const engine::Point& /*touch*/) {}
    // An item dragged over the building: kNothingDone, kOperated or kStopDrag.
    virtual int optByItemConfig(BuildingLayer* /*layer*/, ItemConfig* /*item*/, int /*value*/) {
        return kNothingDone;
    }
    // Finishes the construction at once for premium currency (for nothing when no time is left).
    virtual int speedUpBuild(BuildingLayer* layer);
    virtual int speedUpProduct(BuildingLayer* layer, int value);
    // One more capacity slot for premium currency.
    virtual int addCapacity(BuildingLayer* layer);

private:
    int placeBoughtBuilding(BuildingLayer* layer);
};
