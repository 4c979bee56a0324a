#pragma once

#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

// The store purchase manager; lives until the process ends (a restart keeps it). Placeholder: the
// operations the shell and the player actions call; of them only the pending record's clearing is
// built.
class MoxGoldManager : public SingletonSeam<MoxGoldManager>, public MoxGoldManagerSeam {
public:
    // Re-submits a purchase that was paid but not yet confirmed (at every game entry).
    static void checkNeedComitBuyIngot() {
        if (exists())
            getInstance()->resubmitPending();
    }

    void clearBuyIngotInfo() override;

protected:
    virtual void resubmitPending() {}
};
