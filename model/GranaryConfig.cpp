/*
 * Fills a granary row from its config record through one key table, which is built on the first
 * call and reused for later rows.
 */
#include "model/GranaryConfig.h"

#include "model/ConfigKeyTable.h"

GranaryConfig::~GranaryConfig() = default;

GranaryConfig* GranaryConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<GranaryConfig> keys = {
        {"gid", &GranaryConfig::gid},
        {"lockLevel", &GranaryConfig::lockLevel},
        {"capacity", &GranaryConfig::capacity},
        {"material", &GranaryConfig::material},
    };
    return keys.create(node);
}
