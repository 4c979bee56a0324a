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

private:
    friend class ConfigKeyTable<OfferConfig>;
    OfferConfig() = default;
};
