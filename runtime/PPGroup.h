#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "runtime/PPNodeProtocol.h"

class KPTimer;

namespace PPLib {

// Items started and stopped together: start() stops (or slow-stops) every item, then starts those
// added with autoStart.
class PPGroup : public engine::Ref, public PPNodeProtocol {
public:
    // Ticks of the group's timer (delayStart).
    static constexpr float kTimerInterval = 1.0f;

    static PPGroup* create();  // auto-released; its timer runs from now
    ~PPGroup() override;

    // Retained while in the group; adding again moves the item to the other kind.
    void addItem(PPNodeProtocol* item, bool autoStart);
    void removeItem(PPNodeProtocol* item);
    void setUseSlowStopOnStart(bool on) { slowStopOnStart_ = on; }

    engine::Ref* getObject() override { return this; }
    void start() override;
    void stop() override;
    void delayStart(int n) override;
    void slowStop() override;

    KPTimer* getTimer() const { return timer_; }
    bool contains(PPNodeProtocol* item, bool autoStart) const;

private:
    PPGroup();
    std::vector<PPNodeProtocol*> snapshot() const;
    // Calls every item, each held for the pass.
    void passOn(void (PPNodeProtocol::*call)());

    std::vector<PPNodeProtocol*> autoStartItems_;  // one reference each
    std::vector<PPNodeProtocol*> otherItems_;      // one reference each
    bool slowStopOnStart_ = false;
    KPTimer* timer_;  // retained
};

}  // namespace PPLib
