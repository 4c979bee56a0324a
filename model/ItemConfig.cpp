#include "model/ItemConfig.h"

#include "model/ConfigKeyTable.h"

ItemConfig::~ItemConfig() = default;

ItemConfig* ItemConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<ItemConfig> keys = {
        {"gid", &ItemConfig::gid},
        {"lockLevel", &ItemConfig::lockLevel},
        {"productTime", &ItemConfig::productTime},
        {"material", &ItemConfig::material},
        {"sellGold", &ItemConfig::sellGold},
        {"sellExtGold", &ItemConfig::sellExtGold},
        {"defaultGold", &ItemConfig::defaultGold},
        {"buyMoney", &ItemConfig::buyMoney},
        {"exp", &ItemConfig::exp},
        {"putType", &ItemConfig::putType},
        {"speedTime", &ItemConfig::speedTime},
        ConfigKey<ItemConfig>::intList("states", &ItemConfig::states),
        {"orderGold", &ItemConfig::orderGold},
        {"orderExp", &ItemConfig::orderExp},
        {"machineId", &ItemConfig::machineId},
    };
    return keys.create(node);
}
