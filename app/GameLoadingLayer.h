#pragma once

#include "ui/PriorityLayer.h"

// The start-up screen and its start-up sequence. Placeholder: the layer with its place in the root layer's
// stack, doing nothing else yet.
class GameLoadingLayer : public PriorityLayer {
public:
    static GameLoadingLayer* create(int priority) { return createWithPriority<GameLoadingLayer>(priority); }
};
