#pragma once

#include "app/PriorityLayer.h"

// The host of the in-game dialogs. Placeholder: the layer with its place in the root layer's stack, doing
// nothing else yet.
class DialogLayer : public PriorityLayer {
public:
    static DialogLayer* create(int priority) { return createWithPriority<DialogLayer>(priority); }
};
