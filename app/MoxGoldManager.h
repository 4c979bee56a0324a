#pragma once

#include "app/SingletonSeam.h"

// The store purchase manager; lives until the process ends (a restart keeps it). Placeholder: the
// operations the shell and the player actions call; only the pending record's clearing is built.
class MoxGoldManager : public SingletonSeam<MoxGoldManager> {
public:
    // Re-submits a purchase that was paid but not yet confirmed (at every game entry).
    static void checkNeedComitBuyIngot() {
        if (exists())
            getInstance()->resubmitPending();
    }

    // Empties the pending purchase record, so that it is not submitted again.
    void clearBuyIngotInfo();

protected:
    virtual void resubmitPending() {}
};
