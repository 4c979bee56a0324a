#pragma once

#include "ui/PriorityLayer.h"

// The home screen (HUD, panels, fly-in rewards). Placeholder: the layer with its place in the root
// layer's stack and the operations the shell forwards to it, doing nothing yet.
class HomeLayer : public PriorityLayer {
public:
    static HomeLayer* create(int priority) { return createWithPriority<HomeLayer>(priority); }

    // The per-frame step (fly-in rewards, HUD fading).
    virtual void tick(float /*dt*/) {}

    virtual void showGetItem(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
    virtual void showItemDrop(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
    virtual void showGetItemWithDelay(int /*itemId*/, int /*count*/, const engine::Point& /*from*/,
                                      float /*delay*/) {}
    virtual void showItemDropWithDelay(int /*itemId*/, int /*count*/, const engine::Point& /*from*/,
                                       float /*delay*/) {}
};
