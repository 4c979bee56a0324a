#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Dictionary;
}
class Animal;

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
    // Animals of this kind in the host's placed buildings; 0 without a host.
    int getCurNum() override;
    // n more fit under the limit at the host's level.
    bool checkNumLimit(int n);
    // A new hungry animal of this kind with the host's next object id; null without a host. The pen
    // sets its owner when it takes the animal in.
    Animal* createAnimal() const;
    // The shown player (the visited one, else the host) keeps an animal of the kind somewhere.
    static bool hasCurAnimal(int id);
    // The price factor at the number already owned (1.0 without factor steps).
    float curMeterialFactor();
    // The price (id text -> count x factor, whole part); null for an empty price or without a host.
    engine::Dictionary* getMaterial();
    // The animal's picture and clip; a missing file falls back (see the .cpp).
    std::string getImage() override;
    std::string getAni() const;

private:
    friend class ConfigKeyTable<FeedAnimalConfig>;
    FeedAnimalConfig() = default;
};
