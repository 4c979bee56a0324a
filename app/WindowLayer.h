#pragma once

#include "app/PriorityLayer.h"

// The host of every window. Placeholder: the layer with its place in the root layer's stack, doing nothing
// else yet.
class WindowLayer : public PriorityLayer {
public:
    static WindowLayer* create(int priority) { return createWithPriority<WindowLayer>(priority); }
};
