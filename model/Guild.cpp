/*
 * Converts a guild between its AMF record and the object, and works out what the next level still
 * costs from the config rows. Reading and writing go through the same key table, so a field listed
 * there takes part in both directions.
 */
#include "model/Guild.h"

#include <algorithm>

#include "model/GuildLvDataConfig.h"
#include "model/ModelKeyTable.h"
#include "model/SystemConfig.h"

Guild::~Guild() = default;

const ModelKeyTable<Guild>& Guild::keys() {
    using K = ModelKeyTable<Guild>;
    // The strings must match the record's member names exactly, odd spellings included, because a
    // member with no key here is ignored on reading.
    static const K keys = {
        K::integer<&Guild::memberNumber>("memberNumber"),
        K::integer<&Guild::accInvertment>("accInvertment"),
        K::integer<&Guild::level>("level"),
        K::integer<&Guild::isVisible>("isVisible"),
        K::integer<&Guild::createTime>("createTime"),
        K::integer<&Guild::popularity>("popularity"),
        K::text<&Guild::guildName>("guildName"),
        K::text<&Guild::guildIcon>("guildIcon"),
        K::text<&Guild::master>("master"),
        K::text<&Guild::guildDescription>("guildDescription"),
        K::textList<&Guild::vices>("vices"),
        K::textList<&Guild::member>("member"),
        K::textList<&Guild::guest>("guest"),
        K::integer<&Guild::excMemeber>("excMemeber"),
        K::integer<&Guild::guildType>("guildType"),
    };
    return keys;
}

mox::MoxASObject* Guild::toAmf() const {
    return keys().encode(*this);
}

Guild* Guild::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

int Guild::needAccInvNext() const {
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    // Without the settings row the top level is not recognised here, and the row lookup below
    // decides alone.
    if (settings != nullptr && level == settings->guildMaxLevel)
        return 0;
    // At level 4 this takes row 5: if it asks for 1000 and the guild has 700, the result is 300. A
    // surplus is clamped to 0, and a missing row gives 0 too.
    GuildLvDataConfig* next = GameConfig::getRow<GuildLvDataConfig>(level + 1);
    return next != nullptr ? std::max(0, next->accInvestment - accInvertment) : 0;
}
