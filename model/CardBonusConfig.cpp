#include "model/CardBonusConfig.h"

#include "model/ConfigKeyTable.h"

CardBonusConfig::~CardBonusConfig() = default;

CardBonusConfig* CardBonusConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<CardBonusConfig> keys = {
        {"gid", &CardBonusConfig::gid},       {"lockLevel", &CardBonusConfig::lockLevel},
        {"dropId", &CardBonusConfig::dropId}, {"endTime", &CardBonusConfig::endTime},
        {"items", &CardBonusConfig::items},   {"needCard", &CardBonusConfig::needCard},
    };
    return keys.create(node);
}
