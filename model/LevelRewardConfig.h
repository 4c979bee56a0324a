#pragma once

#include <string>

#include "model/GameConfig.h"

// The reward earned on reaching a level (the row id).
class LevelRewardConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "LevelRewardConfig";
    static constexpr const char* kStoredTableName = "LevelRewardConfig";

    static LevelRewardConfig* generateByAmf(mox::MoxASObject* node);
    ~LevelRewardConfig() override;

    std::string rewards;

    // Adds every reward entry to the host player, without the fly-in; nothing without a host.
    void rewardPlayer() const;

private:
    friend class ConfigKeyTable<LevelRewardConfig>;
    LevelRewardConfig() = default;
};
