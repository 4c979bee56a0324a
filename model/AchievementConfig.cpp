#include "model/AchievementConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

AchievementConfig::~AchievementConfig() = default;

AchievementConfig* AchievementConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<AchievementConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "optType", row->optType);
    readInt(node, "optType1", row->optType1);
    readIntList(node, "nums", row->nums);
    readIntList(node, "exps", row->exps);
    readIntList(node, "moneys", row->moneys);
    readIntList(node, "scores", row->scores);
    readInt(node, "type", row->type);
    return row;
}
