/*
 * Carries an animal through purchase, feeding, ripening and collection, taking payment and
 * granting rewards on the way. Each action that can be refused tests its conditions first, then
 * pays or grants, changes the state and counts the operation on the player where one exists for
 * it. The status leads the order: feed makes an animal eating, ripen or speedUp makes it ready,
 * and collect needs it ready and returns it to hungry. Poultry is paid for from storage when fed,
 * while other kinds use up a bowl that fillBowl paid for earlier.
 */
#include "model/AnimalActions.h"

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"

namespace {

constexpr int kPoultryType = 1;
constexpr int kPetType = 2;

// Builds an "item:count" price for one piece, so item 7 becomes "7:1".
std::string oneOf(int item) {
    return std::to_string(item) + ":1";
}

// The kind a house keeps: that of its first animal.
FeedAnimalConfig* keptKind(const Building& house) {
    // An empty house has no kind, so the result is null and canFillBowl refuses it.
    engine::Array* animals = house.aniList.get();
    auto* first = animals && animals->count() > 0 ? static_cast<Animal*>(animals->objectAtIndex(0)) : nullptr;
    return first ? first->getConfig() : nullptr;
}

}  // namespace

bool AnimalActions::isPet(const FeedAnimalConfig& kind) {
    return kind.type == kPetType;
}

bool AnimalActions::isPoultry(const FeedAnimalConfig& kind) {
    return kind.type == kPoultryType;
}

AnimalActions::Bought AnimalActions::buy(mox::Player& player, Building& house, FeedAnimalConfig& kind,
                                         const engine::Point& at) {
    // The outcome starts as kRefused, so the early returns below need not set it; kShort is
    // reported only when the materials are lacking.
    Bought bought;
    BuildingConfig* config = house.getConfig();
    if (!config || config->type != BuildingConfig::kAnimalBuilding || house.status != Building::kIdle ||
        !kind.isUnlock() || !config->checkCanOutPut(kind.gid) || !house.checkCapacityEnough(1) ||
        !kind.checkNumLimit(1))
        return bought;
    engine::RefPtr<engine::Dictionary> price = kind.getMaterial();
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(price.get())) {
        bought.outcome = Outcome::kShort;
        return bought;
    }
    // Made before it is paid for: a kind that makes no animal costs nothing.
    bought.animal = kind.createAnimal();
    if (!bought.animal)
        return bought;
    ConsumeHelper::getInstance()->consumeMateria(price.get(), at);
    house.addAnimal(bought.animal.get());
    player.addPlayerOptTimes(isPet(kind) ? kBuyPetOperation : kBuyOperation, kind.gid);
    bought.outcome = Outcome::kDone;
    return bought;
}

AnimalActions::Outcome AnimalActions::feed(mox::Player& player, Building& house, Animal& animal, int bowl,
                                           const engine::Point& at) {
    FeedAnimalConfig* kind = animal.getConfig();
    if (!kind)
        return Outcome::kRefused;
    // The test is for poultry, not for pets: a kind that is neither also eats from a bowl.
    if (isPoultry(*kind)) {
        if (!ConsumeHelper::getInstance()->checkMaterialEnough(oneOf(kind->eatcid)))
            return Outcome::kShort;
        ConsumeHelper::getInstance()->consumeMateria(oneOf(kind->eatcid), at);
    } else {
        // A bowl number outside 0 to 31 reads as empty, so it is refused here as well.
        if (!house.hasDogFood(bowl))
            return Outcome::kRefused;
        // One feeding empties the bowl; it has to be filled again before the next.
        house.setNoDogFood(bowl);
    }
    animal.feed();
    player.addPlayerOptTimes(isPet(*kind) ? kFeedPetOperation : kFeedOperation, kind->gid);
    return Outcome::kDone;
}

bool AnimalActions::ripen(Animal& animal) {
    if (!animal.isEatFinish())
        return false;
    animal.status = Animal::kReady;
    return true;
}

AnimalActions::Outcome AnimalActions::collect(mox::Player& player, Building& house, Animal& animal,
                                              const engine::Point& at) {
    BuildingConfig* config = house.getConfig();
    FeedAnimalConfig* kind = animal.getConfig();
    if (!config || !kind || animal.status != Animal::kReady)
        return Outcome::kRefused;
    // The amount comes from the house's config and the item from the animal's. Room is tested
    // before anything is granted, so on kShort the animal stays ready and can be collected later.
    if (!player.checkItemsCapacityEnough(kind->outputCID, config->outNum))
        return Outcome::kShort;
    if (kind->exp > 0)
        player.addExp(kind->exp, at);
    if (kind->outputCID > 0)
        player.addItems(kind->outputCID, config->outNum, at);
    animal.status = Animal::kHungry;
    if (engine::Dictionary* drop = player.addPlayerOptTimes(kCollectOperation, kind->gid))
        player.addDropItems(drop, at);
    return Outcome::kDone;
}

AnimalActions::Outcome AnimalActions::speedUp(mox::Player& player, Animal& animal, const engine::Point& at) {
    FeedAnimalConfig* kind = animal.getConfig();
    // The price is 0 unless the animal is eating with time left. One whose time is already up is
    // therefore refused here, and ripen is the way to make it ready.
    const int price = animal.needMoneyToSpeedUp();
    if (!kind || price < 1)
        return Outcome::kRefused;
    if (!player.checkEnoughForCID(ItemConfig::kMoney, price))
        return Outcome::kShort;
    player.addPlayerOptTimes(isPet(*kind) ? kSpeedUpPetOperation : kSpeedUpOperation, kind->gid);
    ConsumeHelper::getInstance()->consumeMateria(
        std::to_string(ItemConfig::kMoney) + ":" + std::to_string(price), at);
    animal.status = Animal::kReady;
    return Outcome::kDone;
}

bool AnimalActions::canFillBowl(const Building& house, int bowl) {
    FeedAnimalConfig* kind = keptKind(house);
    // Each animal has the bowl of its own position: with three pets, bowls 0, 1 and 2 can be
    // filled and 3 is refused.
    const int animals = house.aniList ? static_cast<int>(house.aniList->count()) : 0;
    return kind && isPet(*kind) && bowl >= 0 && bowl < animals && !house.hasDogFood(bowl);
}

AnimalActions::Outcome AnimalActions::fillBowl(Building& house, int bowl, const engine::Point& at) {
    if (!canFillBowl(house, bowl))
        return Outcome::kRefused;
    // canFillBowl has already found a kind, so keptKind is not null here.
    const std::string food = oneOf(keptKind(house)->eatcid);
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(food))
        return Outcome::kShort;
    ConsumeHelper::getInstance()->consumeMateria(food, at);
    house.setHasDogFood(bowl);
    return Outcome::kDone;
}
