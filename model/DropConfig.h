#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

// A drop table: candidate entries and how many of them are drawn.
class DropConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "DropConfig";
    static constexpr const char* kStoredTableName = "DropConfig";

    static DropConfig* generateByAmf(mox::MoxASObject* node);
    ~DropConfig() override;

    std::string items;
    int type = 0;
    int typeNum = 0;
    int num = 0;

    // Draws the table with the host's shared draw: item id text (as written) -> pieces, in draw order.
    // Empty when nothing is listed or eligible.
    engine::Dictionary* dropItem();
    // The item ids the host could get now, in entry order (engine integers); no draw.
    engine::Array* getMayBeDropItem();

    // The drop table at the host's randomType in a list of drop table ids (entry 0 outside the list).
    static DropConfig* forPlayer(const engine::Array* dropIds);
    // The item or, failing that, the building row of an id; null when neither exists.
    static GameConfig* itemOrBuildingRow(int id);

private:
    friend class ConfigKeyTable<DropConfig>;
    DropConfig() = default;
};
