#pragma once

#include <vector>

#include "app/PriorityLayer.h"

// The scripted tutorial. Placeholder: the layer with its place in the root layer's stack and the
// sub-stage others read (0: no tutorial runs); no script runs yet.
class TutoLayer : public PriorityLayer {
public:
    static TutoLayer* create(int priority) { return createWithPriority<TutoLayer>(priority); }

    // Starts the tutorial script of the host player's level when there is one to run.
    virtual void checkTuto(bool /*afterLevelUp*/) {}

    int subStage = 0;
    // Levels reached while a sub-stage ran; their level-up windows open when the tutorial ends.
    std::vector<int> deferredLevelUps;
};
