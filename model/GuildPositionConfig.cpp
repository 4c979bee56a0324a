/*
 * Fills a guild position row from its config record and looks up its display name, which is not
 * part of the record but comes from the localised texts by row id.
 */
#include "model/GuildPositionConfig.h"

#include "model/ConfigKeyTable.h"
#include "platform/I18nLocal.h"

GuildPositionConfig::~GuildPositionConfig() = default;

GuildPositionConfig* GuildPositionConfig::generateByAmf(mox::MoxASObject* node) {
    // The plain entries pick their rule from the field type; authority is an array of integers and
    // names its list rule explicitly.
    static const ConfigKeyTable<GuildPositionConfig> keys = {
        {"gid", &GuildPositionConfig::gid},
        {"requireInvestment", &GuildPositionConfig::requireInvestment},
        {"dailyGuildPoint", &GuildPositionConfig::dailyGuildPoint},
        {"maxNumber", &GuildPositionConfig::maxNumber},
        {"power", &GuildPositionConfig::power},
        ConfigKey<GuildPositionConfig>::intList("authority", &GuildPositionConfig::authority),
    };
    return keys.create(node);
}

std::string GuildPositionConfig::getName() {
    // Row 3 asks for "guildPositionConfig:name:3", so a new position needs a text under its own
    // id.
    std::string key = "guildPositionConfig:name:" + std::to_string(gid);
    return getLocalizedString(key.c_str(), "");
}
