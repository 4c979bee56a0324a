// Pens and pet houses on the rich sample farm: where their animals stand, the bowls by look, the
// bowls' places and promises, and the pets going with their house when it leaves the map or redraws.
#include "world/AnimalBuildLayer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/AnimalsFixture.h"
#include "world/MoveAbleManager.h"

namespace {

using namespace animals_test;
using Tile = std::pair<int, int>;

class AnimalBuildLayerTest : public AnimalsFixture {
protected:
    void SetUp() override {
        AnimalsFixture::SetUp();
        loadFarm("rich");
    }

    // A coop of n chickens, not on the map.
    AnimalBuildLayer* coopOf(int chickens) {
        Building* coop = Building::create(kCoopKind, 3000, 0);
        coop->status = Building::kIdle;
        for (int i = 0; i < chickens; ++i)
            coop->addAnimal(Animal::create(kChicken, 3001 + i));
        auto* layer = dynamic_cast<AnimalBuildLayer*>(BuildingManager::createBuild(coop));
        layer->initWithBuild(coop);
        return layer;
    }
    static std::set<Tile> tilesOf(AnimalBuildLayer* house) {
        std::set<Tile> tiles;
        for (const engine::RefPtr<AnimalSprite>& sprite : house->getAnimalSpList())
            tiles.insert({static_cast<int>(sprite->getTile().x), static_cast<int>(sprite->getTile().y)});
        return tiles;
    }
    // The animal figures of the mover list (the cart stays beside them).
    std::size_t moverCount() const {
        engine::Array* list = MoveAbleManager::getInstance()->getMoveAnimalList();
        std::size_t animals = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            animals += dynamic_cast<AnimalSprite*>(list->objectAtIndex(i)) ? 1 : 0;
        return animals;
    }
    bool onMap(engine::Node* node) const { return node->getParent() == grid_->getEntityLayer(); }
};

TEST_F(AnimalBuildLayerTest, PoultryStandOnTheirPensTilesButTheBackCorners) {
    // Every tile but the two back corners for the chicken's look; the others keep off the first row
    // and column too. A full pen puts the next animal on (0, 0).
    struct Case {
        int look;
        int candidates;
    };
    for (const Case& c : {Case{4, 14}, Case{5, 9}}) {
        SCOPED_TRACE(c.look);
        kind(kChicken)->aType = c.look;
        AnimalBuildLayer* pen = coopOf(c.candidates);
        std::set<Tile> tiles = tilesOf(pen);
        EXPECT_EQ(tiles.size(), static_cast<std::size_t>(c.candidates));
        EXPECT_EQ(tiles.count({0, 0}), 0u);
        EXPECT_EQ(tiles.count({3, 0}), 0u);
        for (auto [i, j] : tiles)
            EXPECT_TRUE(c.look == 4 || (i > 0 && j > 0)) << i << "," << j;
        EXPECT_EQ(pen->getNullPositionForAnimal(), engine::Point(0, 0));
    }
}

TEST_F(AnimalBuildLayerTest, PetsStartOnTheFreeTilesAroundTheirHouse) {
    // The house at (44, 56), 4 x 4: down the column right of it from its far row, then along the row
    // below it.
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    ASSERT_NE(house, nullptr);
    std::vector<Tile> tiles;
    for (const engine::RefPtr<AnimalSprite>& pet : house->getAnimalSpList())
        tiles.push_back({static_cast<int>(pet->getTile().x), static_cast<int>(pet->getTile().y)});
    EXPECT_EQ(tiles, (std::vector<Tile>{{49, 61}, {49, 60}, {49, 59}}));
    // A tile taken by a building is passed over: with the column blocked the row below comes next.
    Building* stone = Building::create(10049, 3100, 0);
    stone->tx = 49;
    stone->ty = 58;
    stone->status = Building::kIdle;
    BuildingLayer* fence = BuildingManager::createBuild(stone);
    fence->initWithBuild(stone);
    grid_->addBuildWithoutCheck(fence);
    EXPECT_EQ(house->getNullPositionForAnimal(), engine::Point(48, 61));
    EXPECT_EQ(moverCount(), 6u);  // the house's and the stable's pets
}

TEST_F(AnimalBuildLayerTest, BowlsShowTheirFoodByLook) {
    struct Bowl {
        int house;
        int bowl;
        bool visible;
        const char* picture;
    };
    for (const Bowl& b :
         {Bowl{kRichPetHouse, 0, true, "var/animal/tool/1_full.png"},
          Bowl{kRichPetHouse, 1, true, "var/animal/tool/1_empty.png"},
          Bowl{kRichStable, 0, true, "var/animal/tool/3_full.png"}, Bowl{kRichStable, 1, false, nullptr},
          Bowl{kRichStable, 2, true, "var/animal/tool/3_full.png"}}) {
        SCOPED_TRACE(std::to_string(b.house) + ":" + std::to_string(b.bowl));
        AnimalBuildLayer* house = houseOf(b.house);
        ASSERT_EQ(house->getBowlSprites().size(), 3u);
        engine::Sprite* bowl = house->getBowlSprites()[static_cast<std::size_t>(b.bowl)];
        EXPECT_EQ(bowl->isVisible(), b.visible);
        EXPECT_EQ(bowl->getPosition(),
                  AnimalBuildLayer::getFoodPositionByType(house->getAnimalConfig()->aType, b.bowl));
        if (b.picture) {
            EXPECT_EQ(bowl->getTexture(), zelkGetTexture(b.picture));
        }
    }
    // Filling a bowl of the stable shows it.
    AnimalBuildLayer* stable = houseOf(kRichStable);
    stable->getBuilding()->setHasDogFood(1);
    stable->refreshFoodView(1, true);
    EXPECT_TRUE(stable->getBowlSprites()[1]->isVisible());
}

TEST_F(AnimalBuildLayerTest, BowlsFromTheFourthOnShareTheThirdsPlaceAndOnlyBowlsUpTo31ArePromised) {
    for (int look : {1, 2, 3, 9}) {
        for (int bowl : {3, 7, 40})
            EXPECT_EQ(AnimalBuildLayer::getFoodPositionByType(look, bowl),
                      AnimalBuildLayer::getFoodPositionByType(look, 2));
    }
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    house->setIndexInEat(31);
    EXPECT_TRUE(house->indexInEat(31));
    house->setIndexInEat(32);
    house->setIndexInEat(-1);
    EXPECT_FALSE(house->indexInEat(32));
    EXPECT_FALSE(house->indexInEat(-1));
    house->setIndexUnEat(31);
    EXPECT_FALSE(house->indexInEat(31));
    // The first filled bowl that no pet is on its way to.
    house->getBuilding()->setHasDogFood(2);
    EXPECT_EQ(house->getCanEatIndex(), 0);
    house->setIndexInEat(0);
    EXPECT_EQ(house->getCanEatIndex(), 2);
    house->setIndexInEat(2);
    EXPECT_EQ(house->getCanEatIndex(), -1);
}

TEST_F(AnimalBuildLayerTest, RedrawingAPetHouseTakesTheOldPetsOffTheMapAndTheMoverList) {
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    std::vector<engine::RefPtr<AnimalSprite>> old(house->getAnimalSpList().begin(),
                                                  house->getAnimalSpList().end());
    house->setIsFlip(true);
    ASSERT_EQ(house->getAnimalSpList().size(), 3u);
    for (const engine::RefPtr<AnimalSprite>& pet : old) {
        EXPECT_FALSE(onMap(pet.get()));
        EXPECT_EQ(pet->getHouse(), nullptr);
        EXPECT_FALSE(MoveAbleManager::getInstance()->getMoveAnimalList()->containsObject(pet.get()));
    }
    for (const engine::RefPtr<AnimalSprite>& pet : house->getAnimalSpList()) {
        EXPECT_TRUE(onMap(pet.get()));
        EXPECT_EQ(pet->getHouse(), house);
    }
    EXPECT_EQ(moverCount(), 6u);
}

// A pet on its way to eat when its house is stored drops its walk, its bowl and its "eat" listener:
// the end of its eating round feeds no one.
TEST_F(AnimalBuildLayerTest, APetWhoseHouseLeavesTheMapDropsItsWalkBowlAndMeal) {
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    engine::RefPtr<AnimalPetSprite> puppy(dynamic_cast<AnimalPetSprite*>(house->getAnimalByOid(143)));
    ASSERT_TRUE(puppy);
    puppy->callBack(house->getNullPositionForAnimal());
    // Home, then at the bowl: the eating round begins.
    for (int frame = 0; frame < 30 * 20 && !(puppy->getClip() && puppy->getClip()->getName() == "eat");
         ++frame)
        stepFrames(1);
    ASSERT_EQ(puppy->getBowl(), 0);
    ASSERT_EQ(puppy->getClip()->getName(), "eat");
    const std::size_t before = queued().size();
    engine::RefPtr<AnimalBuildLayer> keep(house);
    grid_->removeBuild(house);
    house->removeFromParent();
    EXPECT_FALSE(onMap(puppy.get()));
    EXPECT_EQ(puppy->getHouse(), nullptr);
    EXPECT_EQ(puppy->getBowl(), -1);
    EXPECT_FALSE(puppy->isMoving());
    EXPECT_EQ(moverCount(), 3u);  // the stable's
    puppy->movieClipFinish("eat");
    stepSeconds(2);
    EXPECT_EQ(queued().size(), before);
    EXPECT_EQ(puppy->getAnimal()->status, Animal::kHungry);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // Back on the map, the house brings its pets out again.
    grid_->addBuildWithoutCheck(house);
    EXPECT_EQ(house->getAnimalSpList().size(), 3u);
    EXPECT_EQ(moverCount(), 6u);
}

TEST_F(AnimalBuildLayerTest, PoultryInAnEditedPenKeepRunningUntilEditModeEnds) {
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    coop->showInEditAni();
    for (int second = 0; second < 6; ++second) {
        stepSeconds(1);
        for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList()) {
            auto* poultry = dynamic_cast<AnimalPoulSprite*>(chicken.get());
            ASSERT_NE(poultry, nullptr);
            EXPECT_TRUE(poultry->isInEditMode());
            EXPECT_TRUE(poultry->isMoving()) << second;
            EXPECT_EQ(poultry->getClip()->getName(), "run");
        }
    }
    coop->showNormalAni();
    stepFrames(2);
    for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList()) {
        EXPECT_FALSE(dynamic_cast<AnimalPoulSprite*>(chicken.get())->isInEditMode());
        EXPECT_FALSE(chicken->isMoving());
        EXPECT_EQ(chicken->getClip()->getName(), chicken->getMovieName());
    }
}

}  // namespace
