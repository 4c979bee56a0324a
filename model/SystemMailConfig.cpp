/*
 * Builds a system mail row through a key table that is filled on the first call and reused
 * afterwards; lockLevel is not among its keys.
 */
#include "model/SystemMailConfig.h"

#include "model/ConfigKeyTable.h"

SystemMailConfig::~SystemMailConfig() = default;

SystemMailConfig* SystemMailConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<SystemMailConfig> keys = {
        {"gid", &SystemMailConfig::gid},         {"title", &SystemMailConfig::title},
        {"message", &SystemMailConfig::message}, {"yes", &SystemMailConfig::yes},
        {"no", &SystemMailConfig::no},
    };
    return keys.create(node);
}
