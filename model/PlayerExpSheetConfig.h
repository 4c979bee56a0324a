#pragma once

#include <string>

#include "model/GameConfig.h"

// Experience needed to go from one player level (the row id) to the next.
class PlayerExpSheetConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "PlayerExpSheetConfig";
    static constexpr const char* kStoredTableName = "";

    static PlayerExpSheetConfig* generateByAmf(mox::MoxASObject* node);
    ~PlayerExpSheetConfig() override;

    int maxExp = 0;

    // Experience needed to leave a level; 0 when the level has no row.
    static int getExp(int level);

private:
    friend class ConfigKeyTable<PlayerExpSheetConfig>;
    PlayerExpSheetConfig() = default;
};
