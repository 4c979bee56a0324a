// The animals' figures on the rich sample farm, on the virtual clock: status clips and ripening,
// the look's sound throttle, a pet's walk reduced to its turning tiles, the whistle, taps on pets,
// and the mover list's passes surviving a figure that removes others.
#include "world/AnimalSprite.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "model/Building.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/AnimalsFixture.h"
#include "world/AstartMap.h"
#include "world/GameMapUtil.h"
#include "world/MapFigure.h"
#include "world/MoveAbleManager.h"

namespace {

using namespace animals_test;

class AnimalSpriteTest : public AnimalsFixture {
protected:
    void SetUp() override {
        AnimalsFixture::SetUp();
        loadFarm("rich");
    }

    AnimalPetSprite* pet(int oid) const {
        return dynamic_cast<AnimalPetSprite*>(houseOf(kRichPetHouse)->getAnimalByOid(oid));
    }
};

TEST_F(AnimalSpriteTest, AnEatingAnimalRipensOnTimeWithoutACommand) {
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    stepFrames(1);
    EXPECT_EQ(clipOf(coop->getAnimalByOid(131)), "hungry");
    EXPECT_EQ(clipOf(coop->getAnimalByOid(133)), "harvest");
    AnimalSprite* eating = coop->getAnimalByOid(132);
    eating->getAnimal()->eatTime = static_cast<int>(GameData::getInstance()->secondNow());
    // An eating chicken strolls about its pen meanwhile; it ripens once it stands.
    advance(kind(kChicken)->outputTime - 2);
    stepSeconds(1);
    EXPECT_EQ(eating->getAnimal()->status, Animal::kEating);
    ASSERT_TRUE(stepUntil([&] { return eating->getAnimal()->status == Animal::kReady; }));
    EXPECT_GE(GameData::getInstance()->secondNow(),
              eating->getAnimal()->eatTime + kind(kChicken)->outputTime);
    stepFrames(1);
    EXPECT_EQ(clipOf(eating), "harvest");
    EXPECT_TRUE(queued().empty());
}

TEST_F(AnimalSpriteTest, TwoAnimalsOfOneLookWithinSoundSecondsGiveOneSound) {
    struct Tap {
        int look;
        double after;  // seconds after the previous tap
        const char* sound;
        bool plays;
    };
    // soundSeconds is 3 in the sample settings; each tap also steps 0.1 s. The chicken sounds at 0, not at
    // 2.1 nor 2.9, again at 3.2; the cow has a throttle of its own; a look without sounds is silent.
    for (const Tap& t :
         {Tap{4, 0, "CHICKEN0", true}, Tap{4, 2, "CHICKEN0", false}, Tap{5, 0, "Cow0", true},
          Tap{4, 0.6, "CHICKEN0", false}, Tap{4, 0.2, "CHICKEN0", true}, Tap{9, 0, "", false}}) {
        SCOPED_TRACE(std::to_string(t.look) + " after " + std::to_string(t.after));
        advance(t.after);
        audio_->clearCalls();
        AnimalSprite::playSound(t.look);
        stepFrames(3);
        EXPECT_EQ(audio_->calls().empty(), !t.plays);
        if (t.plays && !audio_->calls().empty()) {
            EXPECT_NE(audio_->calls().front().find(t.sound), std::string::npos) << audio_->calls().front();
        }
    }
}

// A real walk follows the path finder's path (its turning tiles) and ends on the target tile.
TEST_F(AnimalSpriteTest, APetsWalkKeepsOnlyItsTurningTilesAndTheTarget) {
    AnimalPetSprite* retriever = pet(144);
    const engine::Point target = openGround();
    retriever->moveToTilePosition(target, AnimalSprite::kWalkMode);
    const engine::Point from = GameMapUtil::tilePosFromMapPostion(retriever->getPosition(), true);
    std::vector<engine::Point> path;
    AstartMap::getInstance()->findPath(static_cast<int>(from.x), static_cast<int>(from.y),
                                       static_cast<int>(target.x), static_cast<int>(target.y), path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(retriever->getWaypoints(), AstartMap::turningTiles(path, from));
    EXPECT_EQ(clipOf(retriever), "walk");
    ASSERT_TRUE(stepUntil([&] { return !retriever->isMoving(); }, 120));
    EXPECT_EQ(retriever->getPosition(), GameMapUtil::layerLocationFromTilePos(target));
    EXPECT_EQ(retriever->getTile(), target);
    EXPECT_EQ(clipOf(retriever), "wait");
}

TEST_F(AnimalSpriteTest, AWhistledPetThatIsNotHungryGoesBackToItsClipAtTheHouse) {
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    AnimalPetSprite* retriever = pet(144);  // eating
    retriever->moveToTilePosition(openGround(), AnimalSprite::kWalkMode);
    stepSeconds(1);
    const engine::Point home = house->getNullPositionForAnimal();
    retriever->callBack(home);
    EXPECT_TRUE(retriever->wantsToEat());
    EXPECT_EQ(clipOf(retriever), "run");
    ASSERT_TRUE(stepUntil([&] { return !retriever->isMoving(); }, 60));
    EXPECT_EQ(retriever->getTile(), home);
    EXPECT_EQ(retriever->getBowl(), -1);
    EXPECT_FALSE(retriever->wantsToEat());
    EXPECT_EQ(clipOf(retriever), "wait");
    EXPECT_FALSE(house->indexInEat(0));
}

TEST_F(AnimalSpriteTest, AHungryPetWhistledHomeRunsToTheFilledBowlAndEatsThere) {
    // The retriever's look puts it 67 points right of the bowl, other dogs 89.
    for (int oid : {143, 144}) {
        SCOPED_TRACE(oid);
        AnimalBuildLayer* house = houseOf(kRichPetHouse);
        AnimalPetSprite* dog = pet(oid);
        dog->getAnimal()->status = Animal::kHungry;
        house->getBuilding()->setHasDogFood(0);
        stepFrames(1);  // shown hungry
        dog->callBack(house->getNullPositionForAnimal());
        ASSERT_TRUE(stepUntil([&] { return dog->getBowl() == 0; }));
        EXPECT_TRUE(house->indexInEat(0));
        ASSERT_TRUE(stepUntil([&] { return clipOf(dog) == "eat"; }));
        const engine::Point offset = dog->getConfig()->gid == kRetriever ? AnimalPetSprite::kRetrieverOffset
                                                                         : AnimalPetSprite::kLook1Offset;
        EXPECT_EQ(dog->getPosition(), house->getPosition() + AnimalBuildLayer::getFoodPositionByType(1, 0) +
                                          offset - engine::Point(64, 0));
        ASSERT_TRUE(stepUntil([&] { return dog->getAnimal()->status == Animal::kEating; }, 2));
        EXPECT_FALSE(house->getBuilding()->hasDogFood(0));
        EXPECT_FALSE(house->indexInEat(0));
        EXPECT_EQ(queuedOf(20001).back(), "20001|" + std::to_string(oid) + ",142,0");
        EXPECT_EQ(dog->getBowl(), -1);
        stepFrames(2);
        EXPECT_EQ(clipOf(dog), "wait");
    }
}

TEST_F(AnimalSpriteTest, ATappedPetIsCollectedWhenReadyTippedWhenHungryAndRunsOff) {
    AnimalPetSprite* ready = pet(145);
    AnimalPetSprite* hungry = pet(143);
    EXPECT_EQ(ready->onClick(), 1);
    EXPECT_EQ(queuedOf(20003), std::vector<std::string>{"20003|145,142"});
    EXPECT_EQ(ready->getAnimal()->status, Animal::kHungry);
    EXPECT_TRUE(ready->isMoving());
    EXPECT_EQ(clipOf(ready), "run");
    // A moving pet does not take the tap.
    EXPECT_EQ(ready->onClick(), 0);
    EXPECT_EQ(hungry->onClick(), 1);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Feed your pet in its house"});
    EXPECT_TRUE(hungry->isMoving());
    EXPECT_EQ(queuedOf(20003).size(), 1u);
}

// A figure that, when its turn comes, takes the pet house off the map (its pets with it).
class HouseRemover : public engine::Node, public MapFigure {
public:
    static HouseRemover* create(BuildingLayer* house) {
        auto* figure = new HouseRemover(house);
        figure->autorelease();
        return figure;
    }
    void tickFigure(float) override { removeHouse(); }
    bool clickFigure(bool) override {
        removeHouse();
        return false;
    }

private:
    explicit HouseRemover(BuildingLayer* house) : house_(house) {}
    void removeHouse() {
        if (house_ && house_->getParent())
            house_->removeFromParent();
    }
    engine::RefPtr<BuildingLayer> house_;
};

// The mover list's tick and tap go over a snapshot: the pets their house took along meanwhile are
// neither ticked nor tapped (and, gone, are never touched: an ASan scenario).
TEST_F(AnimalSpriteTest, TheMoverListsPassesSkipFiguresRemovedDuringThem) {
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    MoveAbleManager* movers = MoveAbleManager::getInstance();
    stepFrames(1);
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "tick");
        if (!house->getParent())
            grid_->addBuildWithoutCheck(house);
        stepFrames(1);
        // The remover first, then the pets.
        movers->removeAllMoveAnimal();
        HouseRemover* remover = HouseRemover::create(house);
        remover->setContentSize(grid_->getEntityLayer()->getContentSize());
        movers->addMoveAnimal(remover);
        for (const engine::RefPtr<AnimalSprite>& sprite : house->getAnimalSpList())
            movers->addMoveAnimal(sprite.get());
        // Ticked, the hungry puppy would show its new status; tapped, the ready one would run off.
        engine::RefPtr<AnimalSprite> hungry = house->getAnimalByOid(143);
        engine::RefPtr<AnimalSprite> ready = house->getAnimalByOid(145);
        ASSERT_EQ(clipOf(hungry.get()), "hungry");
        hungry->getAnimal()->status = Animal::kReady;
        const engine::Point at = GameMapUtil::mapPositionToScreenPosition(
            ready->getPosition() + engine::Point(ready->getContentSize().width / 2, 20));
        if (tap)
            EXPECT_FALSE(movers->click(at));
        else
            movers->tick(0);
        EXPECT_EQ(house->getParent(), nullptr);
        EXPECT_EQ(movers->getMoveAnimalList()->count(), 1u);
        EXPECT_EQ(clipOf(hungry.get()), "hungry");
        EXPECT_FALSE(ready->isMoving());
        hungry->getAnimal()->status = Animal::kHungry;
        movers->removeMoveAnimal(remover);
        hungry = nullptr;
        ready = nullptr;
        drainAutoreleasePool();
        stepFrames(1);
    }
    EXPECT_TRUE(queuedOf(20003).empty());
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

}  // namespace
