#include "model/PlayerExpSheetConfig.h"

#include "net/codec/MoxASObject.h"

PlayerExpSheetConfig::~PlayerExpSheetConfig() = default;

PlayerExpSheetConfig* PlayerExpSheetConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<PlayerExpSheetConfig>(node, false);
    if (row == nullptr)
        return nullptr;
    readInt(node, "gid", row->gid);
    readInt(node, "maxExp", row->maxExp);
    return row;
}

int PlayerExpSheetConfig::getExp(int level) {
    auto* row = getRow<PlayerExpSheetConfig>(level);
    return row != nullptr ? row->maxExp : 0;
}
