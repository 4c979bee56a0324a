#pragma once

#include <string>

#include "model/GameConfig.h"

// An exchange of premium currency for gold.
class MoneyToGoldConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "MoneyToGoldConfig";
    static constexpr const char* kStoredTableName = "MoneyToGoldConfig";

    static MoneyToGoldConfig* generateByAmf(mox::MoxASObject* node);
    ~MoneyToGoldConfig() override;

    int gold = 0;
    int money = 0;
    std::string image;

    // The value label against the standard exchange rate, in percent.
    std::string getTHString() const;
    bool isInTh() const;

private:
    friend class ConfigKeyTable<MoneyToGoldConfig>;
    MoneyToGoldConfig() = default;
};
