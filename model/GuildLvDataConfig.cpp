#include "model/GuildLvDataConfig.h"

#include "net/codec/MoxASObject.h"

GuildLvDataConfig::~GuildLvDataConfig() = default;

GuildLvDataConfig* GuildLvDataConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<GuildLvDataConfig>(node, false);
    if (row == nullptr)
        return nullptr;
    readInt(node, "gid", row->gid);
    readInt(node, "level", row->level);
    readInt(node, "accInvestment", row->accInvestment);
    readInt(node, "costBonus", row->costBonus);
    readInt(node, "maxMember", row->maxMember);
    readInt(node, "accPopularity", row->accPopularity);
    return row;
}
