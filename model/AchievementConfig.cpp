#include "model/AchievementConfig.h"

#include "model/ConfigKeyTable.h"

AchievementConfig::~AchievementConfig() = default;

AchievementConfig* AchievementConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<AchievementConfig> keys = {
        {"gid", &AchievementConfig::gid},
        {"lockLevel", &AchievementConfig::lockLevel},
        {"optType", &AchievementConfig::optType},
        {"optType1", &AchievementConfig::optType1},
        ConfigKey<AchievementConfig>::intList("nums", &AchievementConfig::nums),
        ConfigKey<AchievementConfig>::intList("exps", &AchievementConfig::exps),
        ConfigKey<AchievementConfig>::intList("moneys", &AchievementConfig::moneys),
        ConfigKey<AchievementConfig>::intList("scores", &AchievementConfig::scores),
        {"type", &AchievementConfig::type},
    };
    return keys.create(node);
}
