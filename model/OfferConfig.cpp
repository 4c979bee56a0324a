#include "model/OfferConfig.h"

#include "net/codec/MoxASObject.h"

OfferConfig::~OfferConfig() = default;

OfferConfig* OfferConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<OfferConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "itemId", row->itemId);
    readInt(node, "itemNum", row->itemNum);
    readInt(node, "offerRate", row->offerRate);
    return row;
}
