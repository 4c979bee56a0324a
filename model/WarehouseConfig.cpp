/*
 * Reads a warehouse level row by key; material stays text, and getNeedMaterial builds the
 * dictionary from it on each call.
 */
#include "model/WarehouseConfig.h"

#include "model/ConfigKeyTable.h"

WarehouseConfig::~WarehouseConfig() = default;

WarehouseConfig* WarehouseConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<WarehouseConfig> keys = {
        {"gid", &WarehouseConfig::gid},
        {"lockLevel", &WarehouseConfig::lockLevel},
        {"capacity", &WarehouseConfig::capacity},
        {"material", &WarehouseConfig::material},
    };
    return keys.create(node);
}
