/*
 * Builds level-experience rows from AMF nodes and answers lookups by level, using the level itself
 * as the row id and giving 0 for a missing row.
 */
#include "model/PlayerExpSheetConfig.h"

#include "model/ConfigKeyTable.h"

PlayerExpSheetConfig::~PlayerExpSheetConfig() = default;

PlayerExpSheetConfig* PlayerExpSheetConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<PlayerExpSheetConfig> keys = {
        {"gid", &PlayerExpSheetConfig::gid},
        {"maxExp", &PlayerExpSheetConfig::maxExp},
    };
    return keys.create(node);
}

int PlayerExpSheetConfig::getExp(int level) {
    auto* row = getRow<PlayerExpSheetConfig>(level);
    return row != nullptr ? row->maxExp : 0;
}
