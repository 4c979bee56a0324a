/*
 * Builds a newspaper settings row from a record node through a static key table, which pairs each
 * member name with the field it fills.
 */
#include "model/PaperConfig.h"

#include "model/ConfigKeyTable.h"

PaperConfig::~PaperConfig() = default;

PaperConfig* PaperConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<PaperConfig> keys = {
        {"gid", &PaperConfig::gid},
        {"lockLevel", &PaperConfig::lockLevel},
        {"refreshTime", &PaperConfig::refreshTime},
        {"refreshMaxMoney", &PaperConfig::refreshMaxMoney},
        {"orderNum", &PaperConfig::orderNum},
        {"refreshMoneyCool", &PaperConfig::refreshMoneyCool},
    };
    return keys.create(node);
}
