/*
 * Declares the row type for guild levels, which the config look-up finds by level number and the
 * key table fills from a record.
 */
#pragma once

#include <string>

#include "model/GameConfig.h"

// Values of one guild level (the row id).
class GuildLvDataConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "GuildLvDataConfig";
    static constexpr const char* kStoredTableName = "";

    static GuildLvDataConfig* generateByAmf(mox::MoxASObject* node);
    ~GuildLvDataConfig() override;

    int level = 0;
    // Guild::needAccInvNext takes the guild's own accInvertment off this value in the row for
    // level + 1.
    int accInvestment = 0;
    int costBonus = 0;
    int maxMember = 0;
    int accPopularity = 0;

private:
    friend class ConfigKeyTable<GuildLvDataConfig>;
    GuildLvDataConfig() = default;
};
