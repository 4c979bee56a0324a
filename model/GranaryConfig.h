#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Dictionary;
}

// Capacity of the granary at a level (the row id) and the materials to reach it.
class GranaryConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "GranaryConfig";
    static constexpr const char* kStoredTableName = "GranaryConfig";

    static GranaryConfig* generateByAmf(mox::MoxASObject* node);
    ~GranaryConfig() override;

    int capacity = 0;
    std::string material;

    // The materials of this level as a material dictionary; null when there are none.
    engine::Dictionary* getNeedMaterial() const { return createItemDict(material); }

private:
    friend class ConfigKeyTable<GranaryConfig>;
    GranaryConfig() = default;
};
