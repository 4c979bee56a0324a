/*
 * Loads the mystery box settings from a data node through one key table and looks up the drop
 * table for the host.
 */
#include "model/MysteryBoxConfig.h"

#include "model/ConfigKeyTable.h"
#include "model/DropConfig.h"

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

DropConfig* MysteryBoxConfig::dropConfigByPlayer() const {
    // Lends the list without giving up ownership. The result can be null, and openBox checks for
    // that.
    return DropConfig::forPlayer(dropId.get());
}
