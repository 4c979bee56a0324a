#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// An exploration site (the exploration building's kind id) with its per-level values.
class ExploreConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "ExploreConfig";
    static constexpr const char* kStoredTableName = "ExploreConfig";

    static ExploreConfig* generateByAmf(mox::MoxASObject* node);
    ~ExploreConfig() override;

    int type = 0;
    int npcNum = 0;
    int badgeNum = 0;
    int collectSpeedTime = 0;
    engine::RefPtr<engine::Array> coolTime;
    engine::RefPtr<engine::Array> collectTime;
    engine::RefPtr<engine::Array> exp;
    engine::RefPtr<engine::Array> gold;
    engine::RefPtr<engine::Array> probability;
    engine::RefPtr<engine::Array> levelExp;
    engine::RefPtr<engine::Array> dropIDs;

    // The level-th (from 1) entry of the per-level lists; 0 when the list is missing or shorter.
    int getTiemByLevel(int level) const { return levelValue(collectTime.get(), level); }
    int getExpByLevel(int level) const { return levelValue(exp.get(), level); }
    int getGoldByLevel(int level) const { return levelValue(gold.get(), level); }
    int getCoolTimeByLevel(int level) const { return levelValue(coolTime.get(), level); }
    std::string getImage() override;
    // The localised name of a level (1 to 3); empty for any other.
    static std::string getTitleByLevel(int level);
    // Runs the outcome's drop table of a level (its draws) and lists the drawn item ids joined by ",".
    std::string exploreGetItems(int level, int index);
    // The distinct item ids the level's drop tables can give (engine integers); no draw.
    engine::Array* canGetItemByLevel(int level);

private:
    friend class ConfigKeyTable<ExploreConfig>;
    ExploreConfig() = default;
    static int levelValue(const engine::Array* list, int level);
};
