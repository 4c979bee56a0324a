#include "model/SystemActivityConfig.h"

#include "model/ConfigKeyTable.h"

SystemActivityConfig::~SystemActivityConfig() = default;

SystemActivityConfig* SystemActivityConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<SystemActivityConfig> keys = {
        {"gid", &SystemActivityConfig::gid},
        {"lockLevel", &SystemActivityConfig::lockLevel},
        {"type", &SystemActivityConfig::type},
        {"worldType", &SystemActivityConfig::worldType},
        {"rewardMoney", &SystemActivityConfig::rewardMoney},
        {"targetNum", &SystemActivityConfig::targetNum},
        {"personalType", &SystemActivityConfig::personalType},
        {"personalAddType", &SystemActivityConfig::personalAddType},
        {"addFactor", &SystemActivityConfig::addFactor},
        {"targetIds", &SystemActivityConfig::targetIds},
        {"resourceId", &SystemActivityConfig::resourceId},
        ConfigKey<SystemActivityConfig>::intList("personalNums", &SystemActivityConfig::personalNums),
        ConfigKey<SystemActivityConfig>::textList("personalRewards", &SystemActivityConfig::personalRewards),
    };
    return keys.create(node);
}
