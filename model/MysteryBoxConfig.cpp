#include "model/MysteryBoxConfig.h"

#include "model/ConfigKeyTable.h"

MysteryBoxConfig::~MysteryBoxConfig() = default;

MysteryBoxConfig* MysteryBoxConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<MysteryBoxConfig> keys = {
        {"gid", &MysteryBoxConfig::gid},
        {"lockLevel", &MysteryBoxConfig::lockLevel},
        ConfigKey<MysteryBoxConfig>::intList("dropId", &MysteryBoxConfig::dropId),
        {"freeTime1", &MysteryBoxConfig::freeTime1},
        {"freeTime2", &MysteryBoxConfig::freeTime2},
        {"coolTime", &MysteryBoxConfig::coolTime},
        {"needMoney", &MysteryBoxConfig::needMoney},
    };
    return keys.create(node);
}
