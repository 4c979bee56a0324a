#pragma once

#include "engine/base/Geometry.h"
#include "world/BuildingManager.h"

namespace engine {
class Array;
}
class AnimalBuildLayer;
class AnimalSprite;
class FeedAnimalConfig;

// The kind manager of animal buildings (building table type 1): buying an animal into a pen or pet
// house, feeding (a poultry animal by the drag of its food, a pet from a filled bowl), collecting the
// produce, speeding up a fed animal, filling bowls, the whistle, and the taps. Every action changes
// the host player first, then queues its command (batched) and re-publishes the host.
class AnimalBuildManager : public BuildingManager {
public:
    // Item 110010 calls the pets home.
    static constexpr int kWhistleItem = 110010;
    static constexpr const char* kFeedSound = "Feeding01.wav";
    // The tutorial: an animal was bought (8), a poultry animal tapped (9 at step 30), collecting is not
    // offered and speed-ups are checked (10), feeding is not offered (11).
    static constexpr int kTutorialBuyStage = 8;
    static constexpr int kTutorialTapStage = 9;
    static constexpr int kTutorialTapStep = 30;
    static constexpr int kTutorialSpeedUpStage = 10;
    static constexpr int kTutorialFeedStage = 11;

    static AnimalBuildManager* getInstance();
    static void Destory();
    ~AnimalBuildManager() override;

    BuildingLayer* createBuildInstance(BuildingConfig* config) override;
    void tick(BuildingLayer* layer, float seconds) override;
    void onClick(BuildingLayer* layer, const engine::Point& touch) override;
    // The overlay's item over the building: a pen's animal (by object id) is fed or collected; over a
    // pet house every ready pet is collected first, then the whistle calls the pets or the food fills
    // a bowl, and the drag ends.
    int optByItemConfig(BuildingLayer* layer, ItemConfig* item, int animalObjectId) override;
    // An animal of the kind bought into the building (the map grid's drop): 1 done, 0 refused.
    virtual int addAnimal(BuildingLayer* layer, int kind);

    // The shop, opened at the first kind the building may take one more of.
    void openShowView(BuildingLayer* layer);
    // The items the overlay offers (ItemConfig rows).
    engine::Array* getOptList(BuildingLayer* layer);
    bool hasAnimalCanCollect(BuildingLayer* layer);
    bool hasAnimalInHungry(BuildingLayer* layer);

    // 1 done, 3 short of food (the buy window is open); a missing animal or an empty bowl is out of
    // step.
    int feedAnimal(BuildingLayer* layer, AnimalSprite* sprite, int bowl);
    // 1 done, 3 storage full (the capacity window is open), 0 out of step.
    int collectAnimal(BuildingLayer* layer, AnimalSprite* sprite);
    using BuildingManager::speedUpProduct;
    // The status bar's speed-up of a fed animal: 1 done, 0 not (the money window may be open).
    int speedUpProduct(BuildingLayer* layer, AnimalSprite* sprite);
    // Fills a pet house's bowl with one food (through the material gate): 1 going ahead, 3 a purchase
    // window opened, 2 out of step.
    int addFoodToAnimalBuildAction(BuildingLayer* layer, int bowl);

private:
    AnimalBuildManager() = default;
    static inline AnimalBuildManager* instance_ = nullptr;
    static void outOfStep();
    // The pens of poultry (AnimalBuildManagerPens.cpp) and the pet houses
    // (AnimalBuildManagerPetHouses.cpp).
    void clickPen(AnimalBuildLayer* pen, const engine::Point& touch);
    int feedInPen(AnimalBuildLayer* pen, ItemConfig* item, int animalObjectId);
    int operatePetHouse(AnimalBuildLayer* house, ItemConfig* item);
};
