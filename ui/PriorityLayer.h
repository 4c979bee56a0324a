#pragma once

#include "engine/scene/Layer.h"

// Base of the root layer's long-lived placeholder layers: made by create(priority), which stores the
// touch priority before init runs; registered for touches at that priority, claiming none yet.
class PriorityLayer : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init())
            return false;
        setTouchEnabled(true);
        return true;
    }
};
