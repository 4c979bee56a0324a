#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Dictionary;
}

// Capacity of the warehouse at a level (the row id) and the materials to reach it.
class WarehouseConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "WarehouseConfig";
    static constexpr const char* kStoredTableName = "WarehouseConfig";

    static WarehouseConfig* generateByAmf(mox::MoxASObject* node);
    ~WarehouseConfig() override;

    int capacity = 0;
    std::string material;

    // The materials of this level as a material dictionary; null when there are none.
    engine::Dictionary* getNeedMaterial() const { return createItemDict(material); }

private:
    friend class ConfigKeyTable<WarehouseConfig>;
    WarehouseConfig() = default;
};
