/*
 * Converts the guild membership between its AMF record and the object, with one key table serving
 * both directions so that a written record reads back into the same fields.
 */
#include "model/GuildInfo.h"

#include "model/ModelKeyTable.h"

GuildInfo::~GuildInfo() = default;

const ModelKeyTable<GuildInfo>& GuildInfo::keys() {
    using K = ModelKeyTable<GuildInfo>;
    // The times use the real rule because their fields are doubles; the rest are plain integers or
    // text. A key absent from the record leaves the default of the new object in place.
    static const K keys = {
        K::text<&GuildInfo::guildName>("guildName"),
        K::real<&GuildInfo::joinGuildTime>("joinGuildTime"),
        K::integer<&GuildInfo::guildPosition>("guildPosition"),
        K::integer<&GuildInfo::guildInvestment>("guildInvestment"),
        K::integer<&GuildInfo::guildPopularity>("guildPopularity"),
        K::integer<&GuildInfo::guildAccRank>("guildAccRank"),
        K::real<&GuildInfo::lastSignTime>("lastSignTime"),
        K::real<&GuildInfo::lastInvestmentTime>("lastInvestmentTime"),
        K::integer<&GuildInfo::gpoint>("gpoint"),
    };
    return keys;
}

mox::MoxASObject* GuildInfo::toAmf() const {
    return keys().encode(*this);
}

GuildInfo* GuildInfo::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}
