#include "model/OfferConfig.h"

#include "model/ConfigKeyTable.h"

OfferConfig::~OfferConfig() = default;

OfferConfig* OfferConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<OfferConfig> keys = {
        {"gid", &OfferConfig::gid},
        {"lockLevel", &OfferConfig::lockLevel},
        {"itemId", &OfferConfig::itemId},
        {"itemNum", &OfferConfig::itemNum},
        {"offerRate", &OfferConfig::offerRate},
    };
    return keys.create(node);
}
