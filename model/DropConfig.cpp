#include "model/DropConfig.h"

#include "model/ConfigKeyTable.h"

DropConfig::~DropConfig() = default;

DropConfig* DropConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<DropConfig> keys = {
        {"gid", &DropConfig::gid},   {"lockLevel", &DropConfig::lockLevel}, {"items", &DropConfig::items},
        {"type", &DropConfig::type}, {"typeNum", &DropConfig::typeNum},     {"num", &DropConfig::num},
    };
    return keys.create(node);
}
