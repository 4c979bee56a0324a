#pragma once

#include "app/SingletonSeam.h"

// The window stack and its queue. Placeholder: the singleton the shell creates and destroys at a restart,
// with the operations it calls doing nothing yet.
class WindowManager : public SingletonSeam<WindowManager> {
public:
    // The per-frame step of the window queue.
    virtual void tick(float /*dt*/) {}
    // The storage-full window of a storage kind (1 granary, 2 warehouse).
    virtual void showCapacityNoEnough(int /*kind*/) {}
    // The currency shops.
    virtual void showBuyMoneyWindows() {}
    virtual void showBuyGoldWindows() {}
};
