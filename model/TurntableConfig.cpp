#include "model/TurntableConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

TurntableConfig::~TurntableConfig() = default;

TurntableConfig* TurntableConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<TurntableConfig>(node);
    if (row == nullptr)
        return nullptr;
    readIntList(node, "dropId", row->dropId);
    readIntList(node, "luckGold", row->luckGold);
    readIntList(node, "reTryMoney", row->reTryMoney);
    return row;
}
