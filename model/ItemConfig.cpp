#include "model/ItemConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

ItemConfig::~ItemConfig() = default;

ItemConfig* ItemConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<ItemConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "productTime", row->productTime);
    readText(node, "material", row->material);
    readInt(node, "sellGold", row->sellGold);
    readInt(node, "sellExtGold", row->sellExtGold);
    readInt(node, "defaultGold", row->defaultGold);
    readInt(node, "buyMoney", row->buyMoney);
    readInt(node, "exp", row->exp);
    readInt(node, "putType", row->putType);
    readInt(node, "speedTime", row->speedTime);
    readIntList(node, "states", row->states);
    readInt(node, "orderGold", row->orderGold);
    readInt(node, "orderExp", row->orderExp);
    readInt(node, "machineId", row->machineId);
    return row;
}
