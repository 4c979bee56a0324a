#pragma once

#include "state/ScreenSeams.h"
#include "ui/PriorityLayer.h"

// The scripted tutorial. Placeholder: the layer with its place in the root layer's stack and the
// sub-stage others read (0: no tutorial runs; the state is the core's TutoLayerSeam); no script runs
// yet.
class TutoLayer : public PriorityLayer, public TutoLayerSeam {
public:
    static TutoLayer* create(int priority) { return createWithPriority<TutoLayer>(priority); }

    // Starts the tutorial script of the host player's level when there is one to run.
    virtual void checkTuto(bool /*afterLevelUp*/) {}
};
