#include "model/DropConfig.h"

#include "net/codec/MoxASObject.h"

DropConfig::~DropConfig() = default;

DropConfig* DropConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<DropConfig>(node);
    if (row == nullptr)
        return nullptr;
    readText(node, "items", row->items);
    readInt(node, "type", row->type);
    readInt(node, "typeNum", row->typeNum);
    readInt(node, "num", row->num);
    return row;
}
