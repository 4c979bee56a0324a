#pragma once

#include "platform/SingletonSeam.h"

class Building;
class BuildingConfig;
class BuildingLayer;

// The building actions shared by every kind, and the base of the kind managers. For now only the
// making of a building's map object: every kind gets the plain building layer (its tiles and its
// picture); the kind managers and the construction commands hook in here.
class BuildingManager : public SingletonSeam<BuildingManager> {
public:
    // The manager of a building table type (the base one for every type until the kinds exist).
    static BuildingManager* getManagetByType(int type);
    // The map object of a building, made by the manager of its kind, not yet set up (the caller runs
    // initWithBuild); null for a record whose kind has no table row.
    static BuildingLayer* createBuild(Building* building);

    // A new auto-released layer for the kind.
    virtual BuildingLayer* createBuildInstance(BuildingConfig* config);
    // The building's per-frame step.
    virtual void tick(BuildingLayer* /*layer*/, float /*seconds*/) {}
};
