#pragma once

#include <string>

#include "model/GameConfig.h"

// A gift-card exchange: cards spent, fixed outcomes and a drop table.
class CardBonusConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "CardBonusConfig";
    static constexpr const char* kStoredTableName = "CardBonusConfig";

    static CardBonusConfig* generateByAmf(mox::MoxASObject* node);
    ~CardBonusConfig() override;

    int dropId = 0;
    int endTime = 0;
    std::string items;
    int needCard = 0;

    static constexpr int kGiftCard = 8;

    // One exchange on the host: spends the cards and grants the drawn reward; false (nothing spent) when
    // the host holds too few cards.
    bool charge();

private:
    friend class ConfigKeyTable<CardBonusConfig>;
    CardBonusConfig() = default;
};
