#include "model/GuildPositionConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

GuildPositionConfig::~GuildPositionConfig() = default;

GuildPositionConfig* GuildPositionConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<GuildPositionConfig>(node, false);
    if (row == nullptr)
        return nullptr;
    readInt(node, "gid", row->gid);
    readInt(node, "requireInvestment", row->requireInvestment);
    readInt(node, "dailyGuildPoint", row->dailyGuildPoint);
    readInt(node, "maxNumber", row->maxNumber);
    readInt(node, "power", row->power);
    readIntList(node, "authority", row->authority);
    return row;
}
