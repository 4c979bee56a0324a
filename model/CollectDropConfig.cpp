#include "model/CollectDropConfig.h"

#include "model/ConfigKeyTable.h"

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
