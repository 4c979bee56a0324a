#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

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

private:
    friend class ConfigKeyTable<AchievementConfig>;
    AchievementConfig() = default;
};
