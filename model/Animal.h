#pragma once

#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;
class FeedAnimalConfig;

// One animal living in an animal building.
class Animal : public GameObject {
public:
    static constexpr int kHungry = 0;
    static constexpr int kEating = 1;
    static constexpr int kReady = 2;

    static Animal* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    // A new hungry animal of a kind with the given object id.
    static Animal* create(int kind, int objectId);
    ~Animal() override;

    int cid = 0;
    int ownerId = 0;
    int status = kHungry;
    int eatTime = 0;

    FeedAnimalConfig* getConfig() const;
    void feed();
    bool isEatFinish() const;
    // Whole seconds until the product is ready while eating (negative once ready); 0 otherwise.
    int retainTimeToFinish() const;
    int needMoneyToSpeedUp() const;
    // Share of the eating time already passed while time is left; 0 otherwise.
    float timeFactorToFinish() const;

private:
    static const ModelKeyTable<Animal>& keys();
    friend class ModelKeyTable<Animal>;
    Animal() = default;
};
