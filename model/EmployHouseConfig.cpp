#include "model/EmployHouseConfig.h"

#include "net/codec/MoxASObject.h"

EmployHouseConfig::~EmployHouseConfig() = default;

EmployHouseConfig* EmployHouseConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<EmployHouseConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "npcRefreshTime", row->npcRefreshTime);
    readInt(node, "npcRefreshMoney", row->npcRefreshMoney);
    readInt(node, "npcInitNum", row->npcInitNum);
    readInt(node, "npcMaxNum", row->npcMaxNum);
    readInt(node, "fireNpcGold", row->fireNpcGold);
    readInt(node, "refreshEmployNpcNum", row->refreshEmployNpcNum);
    readInt(node, "addNpcNeedMoney", row->addNpcNeedMoney);
    return row;
}
