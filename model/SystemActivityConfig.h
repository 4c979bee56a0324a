#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

// A server-run activity: a bonus factor or a contribution event.
class SystemActivityConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "SystemActivityConfig";
    static constexpr const char* kStoredTableName = "SystemActivityConfig";
    // `type` of a bonus event (every other type collects contributions).
    static constexpr int kBonusType = 1;

    static SystemActivityConfig* generateByAmf(mox::MoxASObject* node);
    ~SystemActivityConfig() override;

    int type = 0;
    int worldType = 0;
    int rewardMoney = 0;
    int targetNum = 0;
    int personalType = 0;
    int personalAddType = 0;
    int addFactor = 0;
    std::string targetIds;
    int resourceId = 0;
    engine::RefPtr<engine::Array> personalNums;
    engine::RefPtr<engine::Array> personalRewards;

    std::string getImage() override;
    // The items of n contributions (id text -> count x n).
    engine::Dictionary* getNeedItems(int n) const;
    // The reward of a 0-based personal phase; empty past the list.
    engine::Dictionary* getRewardItems(int phase) const;
    // A world exploration activity that lists the site.
    bool checkCurExploreIsTarget(int siteId) const;
    // The picture of the first target site with a site row; empty when none.
    std::string getExploreImage() const;

private:
    friend class ConfigKeyTable<SystemActivityConfig>;
    SystemActivityConfig() = default;
};
