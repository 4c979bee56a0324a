#include "model/SystemOrderConfig.h"

#include "model/ConfigKeyTable.h"

SystemOrderConfig::~SystemOrderConfig() = default;

SystemOrderConfig* SystemOrderConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<SystemOrderConfig> keys = {
        {"gid", &SystemOrderConfig::gid},
        {"lockLevel", &SystemOrderConfig::lockLevel},
        {"maxLevel", &SystemOrderConfig::maxLevel},
        {"minType", &SystemOrderConfig::minType},
        {"maxType", &SystemOrderConfig::maxType},
        {"card", &SystemOrderConfig::card},
        {"timeLimit", &SystemOrderConfig::timeLimit},
        {"items", &SystemOrderConfig::items},
    };
    return keys.create(node);
}
