#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

// One item: storage kind, production, prices, order pay and the machine that makes it.
class ItemConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "ItemConfig";
    static constexpr const char* kStoredTableName = "ItemConfig";

    static ItemConfig* generateByAmf(mox::MoxASObject* node);
    ~ItemConfig() override;

    int productTime = 0;
    std::string material;
    int sellGold = 0;
    int sellExtGold = 0;
    int defaultGold = 0;
    int buyMoney = 0;
    int exp = 0;
    int putType = 0;
    int speedTime = 0;
    engine::RefPtr<engine::Array> states;
    int orderGold = 0;
    int orderExp = 0;
    int machineId = 0;

    static constexpr int kGold = 1;
    static constexpr int kMoney = 2;
    static constexpr int kExperience = 3;
    static constexpr int kPetWhistle = 110010;
    static constexpr int kAskForHelp = 110011;
    // Storage kinds (`putType`).
    static constexpr int kGranaryGoods = 1;
    static constexpr int kWarehouseGoods = 2;

    int needMoney(int n) const { return n * buyMoney; }
    // Order pay and production time after the star effects of the host's machine that makes the item.
    int curOrderGold() const;
    int curOrderExp() const;
    int curProductNeedTime() const;
    // Some placed farmland of the host player is growing this item.
    bool checkIsInProductInTuDi() const;
    // The host's stock of the item; 0 without a host.
    int getCurNum() override;
    // The materials that make one (id text -> count); null when none or without a host.
    engine::Dictionary* getMaterial() const;
    // The item's picture and clip; a missing file falls back (see the .cpp).
    std::string getImage() override;
    std::string getAni() const;

private:
    int starAdjusted(int plain, int effect, bool cut) const;

    friend class ConfigKeyTable<ItemConfig>;
    ItemConfig() = default;
};
