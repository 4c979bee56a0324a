#pragma once

#include "platform/SingletonSeam.h"

class BuildingLayer;

// The exploration and hiring actions. Placeholder: the singleton the shell creates and destroys at a
// restart, with the operations the farm world calls doing nothing yet.
class ExploreManager : public SingletonSeam<ExploreManager> {
public:
    // A building with table id 1010 to 1099 was opened: the tavern's hiring slots, or a new idle
    // exploration of the building's site.
    virtual void buildCollectFinish(BuildingLayer* /*layer*/) {}
    // Finishes the building's running exploration at once for premium currency: 1 done, 2 refused,
    // 3 the currency window is open.
    virtual int speedExploreAction(BuildingLayer* /*layer*/) { return 2; }
};
