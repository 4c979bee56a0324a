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

private:
    friend class ConfigKeyTable<IngotConfig>;
    IngotConfig() = default;
};
