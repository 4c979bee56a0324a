#include "model/NpcConfig.h"

#include "model/ConfigKeyTable.h"

NpcConfig::~NpcConfig() = default;

NpcConfig* NpcConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<NpcConfig> keys = {
        {"gid", &NpcConfig::gid},
        {"lockLevel", &NpcConfig::lockLevel},
        {"type", &NpcConfig::type},
        {"exp", &NpcConfig::exp},
        {"orderIds", &NpcConfig::orderIds},
        {"resourceId", &NpcConfig::resourceId},
        {"eType", &NpcConfig::eType},
        {"gold", &NpcConfig::gold},
        {"money", &NpcConfig::money},
        ConfigKey<NpcConfig>::intList("levelExp", &NpcConfig::levelExp),
        {"needItems", &NpcConfig::needItems},
        ConfigKey<NpcConfig>::intList("needItemFactor", &NpcConfig::needItemFactor),
        ConfigKey<NpcConfig>::intList("lvGetItemFactor", &NpcConfig::lvGetItemFactor),
        {"typeFactor", &NpcConfig::typeFactor},
    };
    return keys.create(node);
}
