#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// Values of one guild position (the row id).
class GuildPositionConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "GuildPositionConfig";
    static constexpr const char* kStoredTableName = "";

    static GuildPositionConfig* generateByAmf(mox::MoxASObject* node);
    ~GuildPositionConfig() override;

    int requireInvestment = 0;
    int dailyGuildPoint = 0;
    int maxNumber = 0;
    int power = 0;
    engine::RefPtr<engine::Array> authority;

    // The localised "guildPositionConfig:name:%d" of the row id, empty without a translation.
    std::string getName() override;

private:
    friend class ConfigKeyTable<GuildPositionConfig>;
    GuildPositionConfig() = default;
};
