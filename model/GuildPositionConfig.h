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

private:
    friend class ConfigKeyTable<GuildPositionConfig>;
    GuildPositionConfig() = default;
};
