#include "model/FeedAnimalConfig.h"

#include "net/codec/MoxASObject.h"

FeedAnimalConfig::~FeedAnimalConfig() = default;

FeedAnimalConfig* FeedAnimalConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<FeedAnimalConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "type", row->type);
    readInt(node, "eatcid", row->eatcid);
    readInt(node, "outputTime", row->outputTime);
    readInt(node, "outputCID", row->outputCID);
    readInt(node, "aType", row->aType);
    readInt(node, "showIndex", row->showIndex);
    readInt(node, "exp", row->exp);
    readInt(node, "speedTime", row->speedTime);
    readText(node, "materialFactor", row->materialFactor);
    readText(node, "numLimits", row->numLimits);
    readText(node, "material", row->material);
    return row;
}

int FeedAnimalConfig::getMaxNum() {
    return GameConfig::getMaxNum(numLimits);
}
