#include "model/MoneyToGoldConfig.h"

#include "net/codec/MoxASObject.h"

MoneyToGoldConfig::~MoneyToGoldConfig() = default;

MoneyToGoldConfig* MoneyToGoldConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<MoneyToGoldConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "gold", row->gold);
    readInt(node, "money", row->money);
    readText(node, "image", row->image);
    return row;
}
