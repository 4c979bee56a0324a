#include "model/NpcConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

NpcConfig::~NpcConfig() = default;

NpcConfig* NpcConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<NpcConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "type", row->type);
    readInt(node, "exp", row->exp);
    readText(node, "orderIds", row->orderIds);
    readInt(node, "resourceId", row->resourceId);
    readInt(node, "eType", row->eType);
    readInt(node, "gold", row->gold);
    readInt(node, "money", row->money);
    readIntList(node, "levelExp", row->levelExp);
    readText(node, "needItems", row->needItems);
    readIntList(node, "needItemFactor", row->needItemFactor);
    readIntList(node, "lvGetItemFactor", row->lvGetItemFactor);
    readInt(node, "typeFactor", row->typeFactor);
    return row;
}
