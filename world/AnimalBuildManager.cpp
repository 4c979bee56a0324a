/*
 * Carries clicks, ticks and purchases on animal houses over to the player's data. The actions
 * share one path: find the player, building, record and animal, let AnimalActions make the change,
 * and act on its outcome. A shortage opens a window; a success queues a command and publishes the
 * host, so nothing is queued for a change that did not happen. Feeding and collecting also report
 * a refusal through outOfStep, while buying and speeding up just return 0. Feeding a pet further
 * frees its promised bowl and redraws it.
 */
#include "world/AnimalBuildManager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "model/Animal.h"
#include "model/AnimalActions.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"

namespace {
// Looks whose produce is cut rather than picked up.
constexpr int kLookChicken = 4;
constexpr int kLookSheep = 7;
constexpr const char* kCutSounds[2] = {"Cutting01.mp3", "Cutting02.mp3"};
constexpr const char* kCollectSounds[2] = {"collection01.wav", "collection02.wav"};

void addRow(engine::Array* list, int item) {
    // Pseudo-items and unknown ids have no row to offer.
    if (ItemConfig* row = model::itemRow(item))
        list->addObject(row);
}

bool anyAnimalIn(Building* building, int status) {
    if (!building || !building->aniList)
        return false;
    for (engine::Ref* object : building->aniList->snapshot()) {
        if (auto* animal = dynamic_cast<Animal*>(object); animal && animal->status == status)
            return true;
    }
    return false;
}

// The food of the building's animals: the first animal's kind, else the building's kind.
int foodOf(AnimalBuildLayer* house) {
    Building* building = house->getBuilding();
    if (building && building->aniList && building->aniList->count() > 0) {
        if (auto* first = dynamic_cast<Animal*>(building->aniList->objectAtIndex(0));
            first && first->getConfig())
            return first->getConfig()->eatcid;
    }
    // With no animal yet, or a first one without a row, the house's kind decides; without that the
    // answer is 0.
    FeedAnimalConfig* kind = house->getAnimalConfig();
    return kind ? kind->eatcid : 0;
}

}  // namespace

// feedAnimal and collectAnimal come here when a party is missing or the model refuses, and return
// 0 straight after, before a command is queued.
void AnimalBuildManager::outOfStep() {
    GameData::getInstance()->throwDataNoSync();
}

AnimalBuildManager* AnimalBuildManager::getInstance() {
    if (!instance_)
        instance_ = new AnimalBuildManager();
    return instance_;
}

void AnimalBuildManager::Destory() {
    // The pointer is null before the destructor runs, and deleting null is allowed, so a second
    // call does nothing.
    delete std::exchange(instance_, nullptr);
}

AnimalBuildManager::~AnimalBuildManager() = default;

BuildingLayer* AnimalBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return AnimalBuildLayer::create();
}

void AnimalBuildManager::tick(BuildingLayer* layer, float seconds) {
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!house || !building)
        return;
    // One step is taken per tick: a building found under construction turns idle now, and its
    // construction stage is looked at on a later tick.
    if (building->status == Building::kUnderConstruction) {
        building->status = Building::kIdle;  // no construction wait
    } else if (building->status == Building::kBuilt) {
        house->showCreateImage(BuildingLayer::kPictureWaitingToOpen);
    } else if (!house->isCreationBusy() && house->getCreationStage()) {
        // A bought house opens at once: the construction's round has played, the picture comes back.
        house->buildCollectFinish();
    }
    // Figures are ticked whatever the building's status, from a copy of the list so that a figure
    // that alters the list cannot break the loop.
    for (const engine::RefPtr<AnimalSprite>& sprite : std::vector(house->getAnimalSpList()))
        sprite->tick(seconds);
}

void AnimalBuildManager::onClick(BuildingLayer* layer, const engine::Point& touch) {
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!house || !building || GameData::getInstance()->isInVisit())
        return;
    switch (building->status) {
        case Building::kUnderConstruction:
            if (HomeLayer* screen = kindsupport::home())
                screen->showBuildCreateTime(layer);
            return;
        case Building::kBuilt:
            finishBuildingCreate(layer);
            return;
        case Building::kIdle:
            break;
        default:
            return;
    }
    // Past the switch the house is idle. One without figures leads to the shop, a pet house opens
    // its tool list, and a pen is the one case that uses the touch point.
    if (house->getAnimalSpList().empty()) {
        openShowView(layer);
    } else if (house->getAnimalType() != AnimalBuildLayer::kPoultry) {
        if (HomeLayer* screen = kindsupport::home())
            screen->showOperateLayer(layer, getOptList(layer), 0);
    } else {
        clickPen(house, touch);
    }
}

engine::Array* AnimalBuildManager::getOptList(BuildingLayer* layer) {
    engine::Array* list = engine::Array::create();
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!house || !building)
        return list;
    // Each of the two tutorial stages holds back one row. Outside them a pen with a ready and a
    // hungry animal offers the tool first, then the food.
    const int stage = TutoLayerSeam::get()->subStage;
    if (house->getAnimalType() == AnimalBuildLayer::kPoultry) {
        if (hasAnimalCanCollect(layer) && stage != kTutorialSpeedUpStage && layer->getConfig())
            addRow(list, layer->getConfig()->tool);
        if (hasAnimalInHungry(layer) && stage != kTutorialFeedStage)
            addRow(list, foodOf(house));
        return list;
    }
    if (building->aniList && building->aniList->count() > 0)
        addRow(list, kWhistleItem);
    // A negative position means there is no place for more food, so none is offered.
    if (building->postionToPutFood() >= 0)
        addRow(list, foodOf(house));
    return list;
}

bool AnimalBuildManager::hasAnimalCanCollect(BuildingLayer* layer) {
    return anyAnimalIn(layer ? layer->getBuilding() : nullptr, Animal::kReady);
}

bool AnimalBuildManager::hasAnimalInHungry(BuildingLayer* layer) {
    return anyAnimalIn(layer ? layer->getBuilding() : nullptr, Animal::kHungry);
}

void AnimalBuildManager::openShowView(BuildingLayer* layer) {
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!config)
        return;
    // The first listed kind that still allows one more is offered: with the first at its limit and
    // the second open, the second's gid is sent. 0 is sent when no kind qualifies.
    int kind = 0;
    if (config->output) {
        for (engine::Ref* object : config->output->snapshot()) {
            auto* id = dynamic_cast<engine::Integer*>(object);
            FeedAnimalConfig* row = id ? GameConfig::getRow<FeedAnimalConfig>(id->getValue()) : nullptr;
            if (row && row->checkNumLimit(1)) {
                kind = row->gid;
                break;
            }
        }
    }
    // The next animal bought in the shop goes to this house.
    GameData* data = GameData::getInstance();
    data->animalBuildTileX = layer->getTileX();
    data->animalBuildTileY = layer->getTileY();
    // Posted after the tile is stored, because an observer acting at once would otherwise read an
    // earlier house's tile.
    engine::NotificationCenter::getInstance()->postNotification("SHOW_SHOP_VIEW",
                                                                engine::Integer::create(kind));
}

int AnimalBuildManager::addAnimal(BuildingLayer* layer, int kind) {
    mox::Player* player = hostPlayer();
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    FeedAnimalConfig* row = GameConfig::getRow<FeedAnimalConfig>(kind);
    if (!player || !house || !building || !row)
        return 0;
    // Nothing above this line changes data; the purchase happens here, and its outcome decides
    // what follows.
    AnimalActions::Bought bought = AnimalActions::buy(*player, *building, *row, layer->getPositionForAni());
    if (bought.outcome == AnimalActions::Outcome::kShort) {
        engine::RefPtr<engine::Dictionary> price = row->getMaterial();
        // The callback is empty, so the purchase is not resumed; the call still ends in 0 below.
        WindowManagerSeam::get()->showBuyMaterial(
            price.get(), [](int) {}, 1);
    }
    if (bought.outcome != AnimalActions::Outcome::kDone)
        return 0;
    engine::RefPtr<AnimalSprite> sprite = AnimalSprite::createAnimalSprite(row);
    // A kind that yields no figure does not undo the purchase: the command is queued all the same.
    if (sprite) {
        sprite->initWithAnimal(bought.animal.get(), house);
        house->addAnimalSprite(sprite.get());
    }
    TutoLayerSeam* tutorial = TutoLayerSeam::get();
    if (tutorial->subStage == kTutorialBuyStage)
        tutorial->buyFeedAnimalCheck();
    queueCommand(commandtext::buyAnimal(kind, building->gid));
    publishHost();
    // The shop reopens on the kind while one more may be bought.
    GameData::getInstance()->shopFocus = row->checkNumLimit(1) ? kind : 0;
    return 1;
}

// The object id matters for pens alone; a pet house is worked on as a whole.
int AnimalBuildManager::optByItemConfig(BuildingLayer* layer, ItemConfig* item, int animalObjectId) {
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    if (!house || !item || !house->getBuilding())
        return kNothingDone;
    if (house->getAnimalType() == AnimalBuildLayer::kPoultry)
        return feedInPen(house, item, animalObjectId);
    return operatePetHouse(house, item);
}

int AnimalBuildManager::feedAnimal(BuildingLayer* layer, AnimalSprite* sprite, int bowl) {
    mox::Player* player = hostPlayer();
    auto* house = dynamic_cast<AnimalBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    Animal* animal = sprite ? sprite->getAnimal() : nullptr;
    FeedAnimalConfig* kind = animal ? animal->getConfig() : nullptr;
    if (!player || !house || !building || !animal || !kind) {
        outOfStep();
        return 0;
    }
    const bool poultry = house->getAnimalType() == AnimalBuildLayer::kPoultry;
    // Poultry have no bowls, so whatever was passed in is replaced by 0, for the model and for the
    // command alike.
    if (poultry)
        bowl = 0;
    switch (AnimalActions::feed(*player, *building, *animal, bowl, sprite->getMapPosition())) {
        case AnimalActions::Outcome::kShort: {
            engine::RefPtr<engine::Dictionary> need = kindsupport::oneItem(kind->eatcid, 1);
            WindowManagerSeam::get()->showBuyMaterial(
                need.get(), [](int) {}, 1);
            return kStopDrag;
        }
        case AnimalActions::Outcome::kRefused:
            outOfStep();
            return 0;
        case AnimalActions::Outcome::kDone:
            break;
    }
    if (!poultry) {
        // Without this, getCanEatIndex would go on passing over the bowl. The redraw has to follow
        // the feeding, since it shows the record's food bits, and it asks for no filled pop-up.
        house->setIndexUnEat(bowl);
        house->refreshFoodView(bowl, false);
    }
    queueCommand(commandtext::feedAnimal(animal->gid, building->gid, bowl));
    publishHost();
    return kDone;
}

int AnimalBuildManager::collectAnimal(BuildingLayer* layer, AnimalSprite* sprite) {
    mox::Player* player = hostPlayer();
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    Animal* animal = sprite ? sprite->getAnimal() : nullptr;
    FeedAnimalConfig* kind = animal ? animal->getConfig() : nullptr;
    // The kind is reached through the animal, so testing the kind covers the animal as well.
    if (!player || !building || !config || !kind) {
        outOfStep();
        return 0;
    }
    const AnimalActions::Outcome outcome =
        AnimalActions::collect(*player, *building, *animal, sprite->getMapPosition());
    // Here a shortage means room, not goods: the capacity check is called for its window and its
    // result is dropped.
    if (outcome == AnimalActions::Outcome::kShort) {
        // The storage-full window.
        GameData::getInstance()->checkCapacityEnough(kind->outputCID, config->outNum, true);
        return kStopDrag;
    }
    if (outcome != AnimalActions::Outcome::kDone) {
        outOfStep();
        return 0;
    }
    // The bound 2 has to be exclusive, as the pick indexes arrays of two names: 0 or 1.
    const auto pick = static_cast<std::size_t>(GameData::getInstance()->randomValue(0, 2));
    // Looks 4 and 7 take a cutting sound, the others a collecting one.
    const bool cut = kind->aType == kLookChicken || kind->aType == kLookSheep;
    kindsupport::playSound(cut ? kCutSounds[pick] : kCollectSounds[pick]);
    queueCommand(commandtext::collectAnimal(animal->gid, building->gid));
    publishHost();
    return kDone;
}

int AnimalBuildManager::speedUpProduct(BuildingLayer* layer, AnimalSprite* sprite) {
    mox::Player* player = hostPlayer();
    Building* building = layer ? layer->getBuilding() : nullptr;
    Animal* animal = sprite ? sprite->getAnimal() : nullptr;
    FeedAnimalConfig* kind = animal ? animal->getConfig() : nullptr;
    // Unlike feeding and collecting, a missing party ends the call quietly here, without
    // outOfStep.
    if (!player || !building || !animal || !kind)
        return 0;
    // A shortage opens the money window and gives 0, the same answer as a refusal, so the caller
    // cannot tell them apart.
    switch (AnimalActions::speedUp(*player, *animal, sprite->getMapPosition())) {
        case AnimalActions::Outcome::kShort:
            WindowManagerSeam::get()->showBuyMoneyWindows();
            return 0;
        case AnimalActions::Outcome::kRefused:
            return 0;
        case AnimalActions::Outcome::kDone:
            break;
    }
    queueCommand(commandtext::speedUpAnimal(animal->gid, building->gid));
    publishHost();
    return kDone;
}
