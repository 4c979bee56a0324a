#pragma once

#include <string>

#include "model/GameConfig.h"

namespace mox {
class Player;
}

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
    // The player's offer row while it is due (an offer id above 0 with a row, and the next buying time
    // passed on the server clock); null otherwise. The newspaper shows and the purchase buys only this.
    static OfferConfig* dueOffer(const mox::Player* player);
    // Buys the daily offer: 1 bought, 2 not the host's due offer (out of step), 3 a purchase or
    // storage window was opened.
    int buyOffer();

private:
    friend class ConfigKeyTable<OfferConfig>;
    OfferConfig() = default;
};
