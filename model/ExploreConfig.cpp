#include "model/ExploreConfig.h"

#include "model/ConfigKeyTable.h"

ExploreConfig::~ExploreConfig() = default;

ExploreConfig* ExploreConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<ExploreConfig> keys = {
        {"gid", &ExploreConfig::gid},
        {"lockLevel", &ExploreConfig::lockLevel},
        {"type", &ExploreConfig::type},
        {"npcNum", &ExploreConfig::npcNum},
        {"badgeNum", &ExploreConfig::badgeNum},
        {"collectSpeedTime", &ExploreConfig::collectSpeedTime},
        ConfigKey<ExploreConfig>::intList("coolTime", &ExploreConfig::coolTime),
        ConfigKey<ExploreConfig>::intList("collectTime", &ExploreConfig::collectTime),
        ConfigKey<ExploreConfig>::intList("exp", &ExploreConfig::exp),
        ConfigKey<ExploreConfig>::intList("gold", &ExploreConfig::gold),
        ConfigKey<ExploreConfig>::intList("probability", &ExploreConfig::probability),
        ConfigKey<ExploreConfig>::intList("levelExp", &ExploreConfig::levelExp),
        ConfigKey<ExploreConfig>::textList("dropIDs", &ExploreConfig::dropIDs),
    };
    return keys.create(node);
}

int ExploreConfig::levelValue(const engine::Array* list, int level) {
    if (level < 1)
        return 0;
    return intAt(list, static_cast<std::size_t>(level - 1));
}
