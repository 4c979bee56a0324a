#include "model/MysteryBoxConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

MysteryBoxConfig::~MysteryBoxConfig() = default;

MysteryBoxConfig* MysteryBoxConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<MysteryBoxConfig>(node);
    if (row == nullptr)
        return nullptr;
    readIntList(node, "dropId", row->dropId);
    readInt(node, "freeTime1", row->freeTime1);
    readInt(node, "freeTime2", row->freeTime2);
    readInt(node, "coolTime", row->coolTime);
    readInt(node, "needMoney", row->needMoney);
    return row;
}
