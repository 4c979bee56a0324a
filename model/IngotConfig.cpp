#include "model/IngotConfig.h"

#include "model/ConfigKeyTable.h"
#include "platform/LocalizedFormat.h"

IngotConfig::~IngotConfig() = default;

IngotConfig* IngotConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<IngotConfig> keys = {
        {"gid", &IngotConfig::gid},
        {"lockLevel", &IngotConfig::lockLevel},
        {"count", &IngotConfig::count},
        {"price", &IngotConfig::price},
        {"oPrice", &IngotConfig::oPrice},
        {"image", &IngotConfig::image},
        {"productID", &IngotConfig::productID},
        {"anProductID", &IngotConfig::anProductID},
        {"type", &IngotConfig::type},
    };
    return keys.create(node);
}

std::string IngotConfig::getName() {
    return getLocalizedFormat("MoneyWithNum", "%d宝石", {count});
}
