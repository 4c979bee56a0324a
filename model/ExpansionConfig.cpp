#include "model/ExpansionConfig.h"

#include "model/ConfigKeyTable.h"

ExpansionConfig::~ExpansionConfig() = default;

ExpansionConfig* ExpansionConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<ExpansionConfig> keys = {
        {"gid", &ExpansionConfig::gid},
        {"lockLevel", &ExpansionConfig::lockLevel},
        {"tw", &ExpansionConfig::tw},
        {"th", &ExpansionConfig::th},
        {"tx", &ExpansionConfig::tx},
        {"ty", &ExpansionConfig::ty},
        {"preId", &ExpansionConfig::preId},
        {"exp", &ExpansionConfig::exp},
        {"material", &ExpansionConfig::material},
    };
    return keys.create(node);
}
