#pragma once

#include <functional>
#include <string>

#include "app/SingletonSeam.h"

namespace engine {
class Dictionary;
}
class Building;

// The window stack and its queue. Placeholder: the singleton the shell creates and destroys at a restart,
// with the operations it calls doing nothing yet.
class WindowManager : public SingletonSeam<WindowManager> {
public:
    // The per-frame step of the window queue.
    virtual void tick(float /*dt*/) {}

    // Answer of a purchase or confirmation flow: 2 when the action may go ahead.
    using MaterialCallback = std::function<void(int)>;
    // The purchase windows for what is missing of a need (the callback reaches only the
    // missing-materials window).
    virtual void showBuyMaterial(engine::Dictionary* /*need*/, MaterialCallback /*callback*/, int /*flag*/) {}
    virtual void showBuyMaterial(const std::string& /*need*/, MaterialCallback /*callback*/, int /*flag*/) {}
    // The confirmation of using up the last of some items; answered with the pressed button's tag.
    virtual void showUseLastItemWindows(engine::Dictionary* /*last*/, std::function<void(int)> /*answer*/) {}
    // The star level-up window of a building.
    virtual void showStarLevelUp(Building* /*building*/) {}
    // The storage-full window of a storage kind (1 granary, 2 warehouse).
    virtual void showCapacityNoEnough(int /*kind*/) {}
    // The currency shops.
    virtual void showBuyMoneyWindows() {}
    virtual void showBuyGoldWindows() {}
    // The got-item popup with an item picture and a piece count.
    virtual void showGetItemWindow(const std::string& /*image*/, int /*count*/) {}
};
