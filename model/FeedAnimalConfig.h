#pragma once

#include <string>

#include "model/GameConfig.h"

// One kind of animal: food, product, production time, price and limits.
class FeedAnimalConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "FeedAnimalConfig";
    static constexpr const char* kStoredTableName = "FeedAnimalConfig";

    static FeedAnimalConfig* generateByAmf(mox::MoxASObject* node);
    ~FeedAnimalConfig() override;

    int type = 0;
    int eatcid = 0;
    int outputTime = 0;
    int outputCID = 0;
    int aType = 0;
    int showIndex = 0;
    int exp = 0;
    int speedTime = 0;
    std::string materialFactor;
    std::string numLimits;
    std::string material;

    // The most of this animal the player may own at the host's level; -1 for no limit.
    int getMaxNum() override;

private:
    friend class ConfigKeyTable<FeedAnimalConfig>;
    FeedAnimalConfig() = default;
};
