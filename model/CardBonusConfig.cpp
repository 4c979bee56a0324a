#include "model/CardBonusConfig.h"

#include "net/codec/MoxASObject.h"

CardBonusConfig::~CardBonusConfig() = default;

CardBonusConfig* CardBonusConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<CardBonusConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "dropId", row->dropId);
    readInt(node, "endTime", row->endTime);
    readText(node, "items", row->items);
    readInt(node, "needCard", row->needCard);
    return row;
}
