#include "model/IngotConfig.h"

#include "net/codec/MoxASObject.h"

IngotConfig::~IngotConfig() = default;

IngotConfig* IngotConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<IngotConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "count", row->count);
    readInt(node, "price", row->price);
    readInt(node, "oPrice", row->oPrice);
    readText(node, "image", row->image);
    readText(node, "productID", row->productID);
    readText(node, "anProductID", row->anProductID);
    readInt(node, "type", row->type);
    return row;
}
