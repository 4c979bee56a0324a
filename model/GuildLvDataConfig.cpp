/*
 * Fills a guild level row from its config record through a key table built once;
 * Guild::needAccInvNext later reads accInvestment from the row of the following level.
 */
#include "model/GuildLvDataConfig.h"

#include "model/ConfigKeyTable.h"

GuildLvDataConfig::~GuildLvDataConfig() = default;

GuildLvDataConfig* GuildLvDataConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<GuildLvDataConfig> keys = {
        {"gid", &GuildLvDataConfig::gid},
        {"level", &GuildLvDataConfig::level},
        {"accInvestment", &GuildLvDataConfig::accInvestment},
        {"costBonus", &GuildLvDataConfig::costBonus},
        {"maxMember", &GuildLvDataConfig::maxMember},
        {"accPopularity", &GuildLvDataConfig::accPopularity},
    };
    return keys.create(node);
}
