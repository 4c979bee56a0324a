#include "model/PaperConfig.h"

#include "net/codec/MoxASObject.h"

PaperConfig::~PaperConfig() = default;

PaperConfig* PaperConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<PaperConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "refreshTime", row->refreshTime);
    readInt(node, "refreshMaxMoney", row->refreshMaxMoney);
    readInt(node, "orderNum", row->orderNum);
    readInt(node, "refreshMoneyCool", row->refreshMoneyCool);
    return row;
}
