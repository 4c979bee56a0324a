#pragma once

#include <string>

#include "model/GameConfig.h"

// One premium-currency pack of the store.
class IngotConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "IngotConfig";
    static constexpr const char* kStoredTableName = "IngotConfig";

    static IngotConfig* generateByAmf(mox::MoxASObject* node);
    ~IngotConfig() override;

    int count = 0;
    int price = 0;
    int oPrice = 0;
    std::string image;
    std::string productID;
    std::string anProductID;
    int type = 0;

    static constexpr int kReferenceRowId = 1;

    // The price text the store reported, with its currency sign; set by the purchase manager.
    std::string storePrice;

    const std::string& getProductID() const { return productID; }
    // The pack's name: its premium-currency count in the localised "MoneyWithNum" text.
    std::string getName() override;
    static IngotConfig* getIngotConfigByPid(const std::string& pid);
    // The store's price text, or "???" until the store reported it.
    std::string getShowPrice() const;
    // The store price scaled by oPrice / price, keeping the text's currency signs.
    std::string getOldPrice() const;
    // The value label: premium money per price unit against the reference pack, in percent.
    std::string getTHString() const;
    std::string getMoneyTHString() const { return getTHString(); }
    bool isInTh() const;

private:
    friend class ConfigKeyTable<IngotConfig>;
    IngotConfig() = default;
};
