#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// A character: visitor bringing orders, cart driver or hireable adventurer.
class NpcConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "NpcConfig";
    static constexpr const char* kStoredTableName = "NpcConfig";

    static NpcConfig* generateByAmf(mox::MoxASObject* node);
    ~NpcConfig() override;

    int type = 0;
    int exp = 0;
    std::string orderIds;
    int resourceId = 0;
    int eType = 0;
    int gold = 0;
    int money = 0;
    engine::RefPtr<engine::Array> levelExp;
    std::string needItems;
    engine::RefPtr<engine::Array> needItemFactor;
    engine::RefPtr<engine::Array> lvGetItemFactor;
    int typeFactor = 0;

private:
    friend class ConfigKeyTable<NpcConfig>;
    NpcConfig() = default;
};
