/*
 * Reads a wheel row by key, with its drop ids, luckGold and reTryMoney as integer lists, and picks
 * the drop table for the current player on request.
 */
#include "model/TurntableConfig.h"

#include "model/ConfigKeyTable.h"
#include "model/DropConfig.h"

TurntableConfig::~TurntableConfig() = default;

TurntableConfig* TurntableConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<TurntableConfig> keys = {
        {"gid", &TurntableConfig::gid},
        {"lockLevel", &TurntableConfig::lockLevel},
        ConfigKey<TurntableConfig>::intList("dropId", &TurntableConfig::dropId),
        ConfigKey<TurntableConfig>::intList("luckGold", &TurntableConfig::luckGold),
        ConfigKey<TurntableConfig>::intList("reTryMoney", &TurntableConfig::reTryMoney),
    };
    return keys.create(node);
}

// Looks the table up anew on each call and stores nothing in the row.
DropConfig* TurntableConfig::dropConfigByPlayer() const {
    return DropConfig::forPlayer(dropId.get());
}
