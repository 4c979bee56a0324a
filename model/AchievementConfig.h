#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
struct Point;
}  // namespace engine

// A phased achievement counted on one operation key.
class AchievementConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "AchievementConfig";
    static constexpr const char* kStoredTableName = "AchievementConfig";

    static AchievementConfig* generateByAmf(mox::MoxASObject* node);
    ~AchievementConfig() override;

    int optType = 0;
    int optType1 = 0;
    engine::RefPtr<engine::Array> nums;
    engine::RefPtr<engine::Array> exps;
    engine::RefPtr<engine::Array> moneys;
    engine::RefPtr<engine::Array> scores;
    int type = 0;

    // The operation key counted: "optType", or "optType:optType1" for a sub-kind.
    std::string getKey() const;
    // The host's total under the key.
    int curTimes() const;
    // The last phase the host was rewarded for (0 none) and the phase now worked on.
    int getAlreadyRewardPhase() const;
    int getCurPhase() const { return getAlreadyRewardPhase() + 1; }
    int maxPhase() const;
    // The current phase's target is reached and not every phase is done.
    bool canReward() const;
    bool isFinishAll() const { return getCurPhase() > maxPhase(); }
    // Target of a 1-based phase; 0 past the last phase.
    int targetTimes(int phase) const;
    // Operations still needed for the current phase (negative once passed); 0 when all are done.
    int nextRewardNeedTimes() const;
    // The row's own name and description stay reachable beside the per-phase forms.
    using GameConfig::getDesc;
    using GameConfig::getName;
    // The localised name of a phase (lowered to the last phase), formatted with the phase.
    std::string getName(int phase);
    // The target text of a phase, formatted with its target.
    std::string getDesc(int phase);
    int getExp(int phase) const;
    int getMoney(int phase) const;
    // Grants the current phase's experience and money and records the phase (the caller queues 60013).
    void reward(const engine::Point& from);

private:
    friend class ConfigKeyTable<AchievementConfig>;
    AchievementConfig() = default;
};
