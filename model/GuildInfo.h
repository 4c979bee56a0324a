#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's guild membership, carried as the server sends it.
class GuildInfo : public GameObject {
public:
    static GuildInfo* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~GuildInfo() override;

    std::string guildName;
    double joinGuildTime = 0;
    int guildPosition = 0;
    int guildInvestment = 0;
    int guildPopularity = 0;
    int guildAccRank = 0;
    double lastSignTime = 0;
    double lastInvestmentTime = 0;
    int gpoint = 0;

private:
    static const ModelKeyTable<GuildInfo>& keys();
    friend class ModelKeyTable<GuildInfo>;
    GuildInfo() = default;
};
