#include "model/ExploreConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

ExploreConfig::~ExploreConfig() = default;

ExploreConfig* ExploreConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<ExploreConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "type", row->type);
    readInt(node, "npcNum", row->npcNum);
    readInt(node, "badgeNum", row->badgeNum);
    readInt(node, "collectSpeedTime", row->collectSpeedTime);
    readIntList(node, "coolTime", row->coolTime);
    readIntList(node, "collectTime", row->collectTime);
    readIntList(node, "exp", row->exp);
    readIntList(node, "gold", row->gold);
    readIntList(node, "probability", row->probability);
    readIntList(node, "levelExp", row->levelExp);
    readTextList(node, "dropIDs", row->dropIDs);
    return row;
}

int ExploreConfig::levelValue(const engine::Array* list, int level) {
    if (level < 1)
        return 0;
    return intAt(list, static_cast<std::size_t>(level - 1));
}
