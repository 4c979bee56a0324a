#include "model/MoneyToGoldConfig.h"

#include "model/ConfigKeyTable.h"

MoneyToGoldConfig::~MoneyToGoldConfig() = default;

MoneyToGoldConfig* MoneyToGoldConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<MoneyToGoldConfig> keys = {
        {"gid", &MoneyToGoldConfig::gid},     {"lockLevel", &MoneyToGoldConfig::lockLevel},
        {"gold", &MoneyToGoldConfig::gold},   {"money", &MoneyToGoldConfig::money},
        {"image", &MoneyToGoldConfig::image},
    };
    return keys.create(node);
}
