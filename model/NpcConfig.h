#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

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

    static constexpr int kAdventurer = 1;

    std::string getImage() override;
    std::string getHeadImage() const;
    // The movie base path (no extension).
    std::string getAniName() const;
    // The clip of an exploration outcome (clamped to 0..2).
    static std::string getAniInstanName(int result);
    std::string getJobDesc() const;
    // The items consumed to join an exploration, each count scaled by factor (single precision); null
    // when nothing is needed.
    engine::Dictionary* getNeedForExplor(float factor) const;
    // A random order template for the host's level (one draw when any fits), or 0.
    int randOrderId() const;

private:
    friend class ConfigKeyTable<NpcConfig>;
    NpcConfig() = default;
};
