#include "model/LevelRewardConfig.h"

#include "net/codec/MoxASObject.h"

LevelRewardConfig::~LevelRewardConfig() = default;

LevelRewardConfig* LevelRewardConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<LevelRewardConfig>(node);
    if (row == nullptr)
        return nullptr;
    readText(node, "rewards", row->rewards);
    return row;
}
