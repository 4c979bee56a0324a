#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// Settings of the roadside shop (row 1).
class RoadsideShopConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "RoadsideShopConfig";
    static constexpr const char* kStoredTableName = "RoadsideShopConfig";

    static RoadsideShopConfig* generateByAmf(mox::MoxASObject* node);
    ~RoadsideShopConfig() override;

    int capacity = 0;
    int speedTime = 0;
    int adTime = 0;
    int adCoolTime = 0;
    int maxSellNum = 0;
    int needMoney = 0;
    engine::RefPtr<engine::Array> extNeedFriends;
    int removeNeedMoney = 0;

    static constexpr int kRowId = 1;

    // Extra slots opened by a friend count: the leading thresholds it reaches.
    int extCapacity(int friends) const;
    // Friends still missing for the next extra slot; 0 when every threshold is reached.
    int nextCapacityNeed(int friends) const;

private:
    friend class ConfigKeyTable<RoadsideShopConfig>;
    RoadsideShopConfig() = default;
};
