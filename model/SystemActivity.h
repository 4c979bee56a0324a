#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Array;
}
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;
class SystemActivityConfig;

// A running event: its instance id, times, scores and the event row it follows.
class SystemActivity : public engine::Ref {
public:
    static SystemActivity* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~SystemActivity() override;

    std::string gid;
    int startTime = 0;
    int endTime = 0;
    int totalScore = 0;
    int myPhase = 0;
    int myScore = 0;
    int cid = 0;
    engine::RefPtr<engine::Array> topList;

    SystemActivityConfig* getActivityConfig() const;
    // Between its start and its end (both included) on the server clock.
    bool isInAction() const;
    // The bonus factor of a bonus event for an operation family and the bits asked (1 experience,
    // 2 gold); 1.0 otherwise. The event's times are not looked at.
    float getPersonlActivityAddFactor(int family, int bits) const;
    // The row's multiplier in percent (0 without a row) and its bonus kinds.
    float addFactor() const;
    bool hasExpFactor() const;
    bool hasGoldFactor() const;
    // The score reaches the 0-based personal phase.
    bool checkCanGetPhaseReward(int phase) const;

private:
    static const ModelKeyTable<SystemActivity>& keys();
    friend class ModelKeyTable<SystemActivity>;
    SystemActivity() = default;
};
