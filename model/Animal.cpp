/*
 * Runs the feeding cycle of one animal: status says where it stands, eatTime holds the second it
 * was fed, and the config row for cid gives the eating time. Nothing counts down; the time left is
 * worked out from the clock on request, and both the speed-up price and the progress share build
 * on it. Only feed changes the status here; callers move it on to ready and back to hungry.
 */
#include "model/Animal.h"

#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelKeyTable.h"
#include "model/SpeedUpPrice.h"
#include "state/GameData.h"

Animal::~Animal() = default;

const ModelKeyTable<Animal>& Animal::keys() {
    using K = ModelKeyTable<Animal>;
    // Built once, on the first call, and used both to encode and to create, so the two directions
    // agree on the key names.
    static const K keys = {
        K::integer<&Animal::cid>("cid"),
        K::integer<&Animal::ownerId>("ownerId"),
        K::integer<&Animal::status>("status"),
        K::integer<&Animal::eatTime>("eatTime"),
    };
    return keys;
}

mox::MoxASObject* Animal::toAmf() const {
    return keys().encode(*this);
}

Animal* Animal::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

Animal* Animal::create(int kind, int objectId) {
    auto* animal = new Animal();
    animal->autorelease();
    animal->cid = kind;
    animal->gid = objectId;
    return animal;
}

FeedAnimalConfig* Animal::getConfig() const {
    return GameConfig::getRow<FeedAnimalConfig>(cid);
}

void Animal::feed() {
    status = kEating;
    eatTime = static_cast<int>(GameData::getInstance()->secondNow());
}

bool Animal::isEatFinish() const {
    FeedAnimalConfig* row = getConfig();
    return status == kEating && row != nullptr &&
           GameData::getInstance()->secondNow() >= static_cast<double>(eatTime) + row->outputTime;
}

int Animal::retainTimeToFinish() const {
    FeedAnimalConfig* row = getConfig();
    if (status != kEating || row == nullptr)
        return 0;
    // Fed at 1000 with an outputTime of 600, at 1450 this gives 150; at 1700 it gives -100.
    return static_cast<int>(static_cast<double>(eatTime) + row->outputTime -
                            GameData::getInstance()->secondNow());
}

int Animal::needMoneyToSpeedUp() const {
    FeedAnimalConfig* row = getConfig();
    int left = retainTimeToFinish();
    if (row == nullptr || left <= 0)
        return 0;
    ItemConfig* product = GameConfig::getRow<ItemConfig>(row->outputCID);
    return product != nullptr ? speedUpPrice(left, product->speedTime) : 0;
}

float Animal::timeFactorToFinish() const {
    FeedAnimalConfig* row = getConfig();
    int left = retainTimeToFinish();
    if (row == nullptr || left <= 0 || row->outputTime <= 0)
        return 0.0f;
    // With an outputTime of 600 and 150 seconds left, the share is 450 / 600 = 0.75.
    return static_cast<float>(row->outputTime - left) / static_cast<float>(row->outputTime);
}
