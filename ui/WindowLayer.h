#pragma once

#include "ui/CustomerLayer.h"

// The host of every window. It claims no touch itself, so touches go on to the windows it hosts,
// each registered at its own priority.
class WindowLayer : public CustomerLayer {
public:
    static WindowLayer* create(int priority) { return createWithPriority<WindowLayer>(priority); }
    bool touchBegan(engine::Touch*, engine::Event*) override { return false; }

protected:
    friend class engine::Layer;
    WindowLayer() = default;
};
