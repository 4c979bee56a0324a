#pragma once

#include <string>

#include "app/PriorityLayer.h"

// The top overlay above everything (tips, idle timer, banners). Placeholder: the layer with its place in the
// root layer's stack, doing nothing else yet.
class TopLayer : public PriorityLayer {
public:
    static TopLayer* create(int priority) { return createWithPriority<TopLayer>(priority); }

    // Restarts the idle timer.
    virtual void startCalTime() {}
    // Plays the new-event poster.
    virtual void showHasNewActivityAni() {}
    // The achievement banner with the achievement's name.
    virtual void showArchCanGetAni(const std::string& /*name*/) {}
};
