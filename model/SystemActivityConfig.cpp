#include "model/SystemActivityConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

SystemActivityConfig::~SystemActivityConfig() = default;

SystemActivityConfig* SystemActivityConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<SystemActivityConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "type", row->type);
    readInt(node, "worldType", row->worldType);
    readInt(node, "rewardMoney", row->rewardMoney);
    readInt(node, "targetNum", row->targetNum);
    readInt(node, "personalType", row->personalType);
    readInt(node, "personalAddType", row->personalAddType);
    readInt(node, "addFactor", row->addFactor);
    readText(node, "targetIds", row->targetIds);
    readInt(node, "resourceId", row->resourceId);
    readIntList(node, "personalNums", row->personalNums);
    readTextList(node, "personalRewards", row->personalRewards);
    return row;
}
