#pragma once

#include <string>

#include "model/GameConfig.h"

// A daily special offer of goods for premium currency.
class OfferConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "OfferConfig";
    static constexpr const char* kStoredTableName = "OfferConfig";

    static OfferConfig* generateByAmf(mox::MoxASObject* node);
    ~OfferConfig() override;

    int itemId = 0;
    int itemNum = 0;
    int offerRate = 0;

    // Premium price: pieces x the item's premium price x offerRate / 100, truncated.
    int needMoney() const;
    // Buys the daily offer: 1 bought, 2 not yet buyable, 3 a purchase or storage window was opened.
    int buyOffer();

private:
    friend class ConfigKeyTable<OfferConfig>;
    OfferConfig() = default;
};
