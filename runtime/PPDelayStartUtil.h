#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Scheduler;
}

namespace PPLib {

class PPNodeProtocol;

// Starts one item once, some seconds from now, on the engine scheduler.
class PPDelayStartUtil : public engine::Ref {
public:
    static PPDelayStartUtil* create(PPNodeProtocol* item);  // auto-released; the item is retained
    ~PPDelayStartUtil() override;

    // Cancels a pending start and schedules one after the seconds.
    void startDelay(float seconds);
    void stopDelay();
    bool isPending() const;

private:
    explicit PPDelayStartUtil(PPNodeProtocol* item);

    PPNodeProtocol* item_;
    engine::Scheduler* scheduler_;
};

}  // namespace PPLib
