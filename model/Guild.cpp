#include "model/Guild.h"

#include "model/ModelKeyTable.h"

Guild::~Guild() = default;

Guild* Guild::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<Guild>;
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
    return keys.create(node);
}
