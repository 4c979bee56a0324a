// The animal buildings' pet houses: a drag over the house collects the ready pets, then the whistle
// calls them home or the food fills a bowl through the material gate.
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/Animal.h"
#include "model/AnimalActions.h"
#include "model/Building.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSprite.h"
#include "world/KindSupport.h"

int AnimalBuildManager::operatePetHouse(AnimalBuildLayer* house, ItemConfig* item) {
    engine::RefPtr<AnimalBuildLayer> keep(house);
    // Whatever is dragged over it, the house's ready pets are collected first.
    for (const engine::RefPtr<AnimalSprite>& sprite : std::vector(house->getAnimalSpList())) {
        if (sprite->getAnimal() && sprite->getAnimal()->status == Animal::kReady)
            collectAnimal(house, sprite.get());
    }
    if (item->gid == kWhistleItem) {
        house->callBackAnim();
    } else if (Building* building = house->getBuilding()) {
        if (const int bowl = building->postionToPutFood(); bowl >= 0)
            addFoodToAnimalBuildAction(house, bowl);
    }
    return kStopDrag;
}

int AnimalBuildManager::addFoodToAnimalBuildAction(BuildingLayer* layer, int bowl) {
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    FeedAnimalConfig* kind = house ? house->getAnimalConfig() : nullptr;
    if (!kind || !building || !AnimalActions::canFillBowl(*building, bowl)) {
        outOfStep();
        return kRefused;
    }
    kindsupport::DeferredTarget target(house);
    const int food = kind->eatcid;
    return ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        kindsupport::oneItem(food, 1),
        [target, bowl](int result) {
            // The purchase may end after the bowl was filled or the house left the farm.
            if (result < 1 || !target.stillShown() || target.building()->hasDogFood(bowl))
                return;
            Building* house = target.building();
            auto* keep = static_cast<AnimalBuildLayer*>(target.layer());
            if (AnimalActions::fillBowl(*house, bowl, keep->getPositionForAni()) !=
                AnimalActions::Outcome::kDone)
                return;
            queueCommand(commandtext::fillBowl(house->gid, bowl));
            publishHost();
            keep->refreshFoodView(bowl, true);
            keep->setIndexUnEat(bowl);
            kindsupport::playSound(kFeedSound);
        },
        0, false);
}
