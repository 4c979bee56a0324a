/*
 * Links a collecting action to a drop table chosen for the player from a list of ids, and rolls
 * its items.
 */
#include "model/CollectDropConfig.h"

#include "engine/base/Dictionary.h"
#include "engine/core/Log.h"
#include "model/ConfigKeyTable.h"
#include "model/DropConfig.h"

CollectDropConfig::~CollectDropConfig() = default;

CollectDropConfig* CollectDropConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<CollectDropConfig> keys = {
        {"gid", &CollectDropConfig::gid},
        {"lockLevel", &CollectDropConfig::lockLevel},
        ConfigKey<CollectDropConfig>::intList("dropId", &CollectDropConfig::dropId),
        {"pickNum", &CollectDropConfig::pickNum},
    };
    return keys.create(node);
}

// DropConfig::forPlayer makes the choice; null means no table was found.
DropConfig* CollectDropConfig::dropConfigByPlayer() {
    return DropConfig::forPlayer(dropId.get());
}

engine::Dictionary* CollectDropConfig::dropRandomItem() {
    if (DropConfig* drop = dropConfigByPlayer())
        return drop->dropItem();
    // A missing table is logged and gives an empty dictionary, so that path never returns null.
    engine::log("CollectDropConfig %d has no drop table", gid);
    return engine::Dictionary::create();
}
