#pragma once

#include "platform/SingletonSeam.h"

// The store purchase manager; lives until the process ends (a restart keeps it). Placeholder: the
// operations the shell calls, doing nothing until store purchases are built.
class MoxGoldManager : public SingletonSeam<MoxGoldManager> {
public:
    // Re-submits a purchase that was paid but not yet confirmed (at every game entry).
    static void checkNeedComitBuyIngot() {
        if (exists())
            getInstance()->resubmitPending();
    }

protected:
    virtual void resubmitPending() {}
};
