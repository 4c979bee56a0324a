#include "model/LevelRewardConfig.h"

#include "model/ConfigKeyTable.h"

LevelRewardConfig::~LevelRewardConfig() = default;

LevelRewardConfig* LevelRewardConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<LevelRewardConfig> keys = {
        {"gid", &LevelRewardConfig::gid},
        {"lockLevel", &LevelRewardConfig::lockLevel},
        {"rewards", &LevelRewardConfig::rewards},
    };
    return keys.create(node);
}
