#include "model/BuildingConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

BuildingConfig::~BuildingConfig() = default;

BuildingConfig* BuildingConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<BuildingConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "tw", row->tw);
    readInt(node, "th", row->th);
    readInt(node, "width", row->width);
    readInt(node, "height", row->height);
    readInt(node, "canWhirl", row->canWhirl);
    readInt(node, "canMov", row->canMov);
    readInt(node, "exp", row->exp);
    readInt(node, "buildTime", row->buildTime);
    readText(node, "numLimits", row->numLimits);
    readInt(node, "speedTime", row->speedTime);
    readInt(node, "outNum", row->outNum);
    readIntList(node, "output", row->output);
    readInt(node, "type", row->type);
    readInt(node, "showType", row->showType);
    readInt(node, "showSubType", row->showSubType);
    readInt(node, "showIndex", row->showIndex);
    readText(node, "capacity", row->capacity);
    readText(node, "addCapacityMoney", row->addCapacityMoney);
    readInt(node, "tool", row->tool);
    readInt(node, "removeTool", row->removeTool);
    readInt(node, "maxStar", row->maxStar);
    readIntList(node, "starExp", row->starExp);
    readText(node, "starEff", row->starEff);
    readInt(node, "starSpeedTime", row->starSpeedTime);
    readIntList(node, "states", row->states);
    readInt(node, "extGoldByNum", row->extGoldByNum);
    readInt(node, "repairNeedGold", row->repairNeedGold);
    readText(node, "material", row->material);
    return row;
}

int BuildingConfig::getMaxNum() {
    return GameConfig::getMaxNum(numLimits);
}

bool BuildingConfig::checkCanOutPut(int id) const {
    for (std::size_t i = 0; i < countOf(output.get()); ++i) {
        if (intAt(output.get(), i) == id)
            return true;
    }
    return false;
}

int BuildingConfig::getDefaultSubType(int n) const {
    if (showSubType <= 0)
        return 0;
    for (int k = 1; k <= n && k <= 31; ++k) {
        if (checkIsInSubType(k))
            return k;
    }
    return 0;
}

bool BuildingConfig::checkIsInSubType(int k) const {
    if (k == 0)
        return true;
    if (k < 1 || k > 32)
        return false;
    return (static_cast<unsigned>(showSubType) >> (k - 1) & 1u) != 0;
}
