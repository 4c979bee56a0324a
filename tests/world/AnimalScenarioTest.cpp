// The animals end to end against the in-process loopback game server, on the virtual clock, with the
// server checking the object ids against the stored farm: chickens dropped on the coop, fed with one
// drag, ripened, collected with the tool and sped up from the status bar; a pet house's bowl filled,
// its pets whistled home to eat.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/world/AnimalsFixture.h"
#include "ui/MenuItemSingleImage.h"

namespace {

using namespace animals_test;

constexpr int kOneTapSpeedUp = 1 << 7;

class AnimalScenarioTest : public AnimalsFixture {
protected:
    void SetUp() override {
        AnimalsFixture::SetUp();
        connectLoopback();
    }
    mox::Player* loadFarm(const std::string& name) {
        mox::Player* player = AnimalsFixture::loadFarm(name);
        loopback_->channel.setPlayerRecord(testsupport::sampleRecord(name));
        return player;
    }

    // The animal commands the server received, in order.
    std::vector<std::string> animalCommands() const {
        std::vector<std::string> texts;
        for (const std::string& text : received()) {
            if (text.rfind("2000", 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }
    // The commands of each request that carried an animal command of this type.
    std::vector<std::vector<std::string>> batchesWith(int type) const {
        std::vector<std::vector<std::string>> found;
        for (const devserver::GameChannel::Batch& batch : loopback_->channel.batches()) {
            std::vector<std::string> texts;
            bool has = false;
            for (const devserver::GameChannel::Command& command : batch.commands) {
                texts.push_back(std::to_string(command.type) + "|" + command.args);
                has = has || command.type == type;
            }
            if (has)
                found.push_back(texts);
        }
        return found;
    }
    std::vector<engine::Point> chickensOnScreen(AnimalBuildLayer* coop) const {
        std::vector<engine::Point> points;
        for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList())
            points.push_back(screenOfAnimal(coop, chicken.get()));
        return points;
    }
    // The overlay of the coop opened by a tap on it, serving the animal under the finger.
    OperateLayer* tapOn(const engine::Point& screen) {
        tap(screen);
        stepFrames(1);
        return home_->getOperateLayer();
    }
};

TEST_F(AnimalScenarioTest, ChickensBoughtFedRipenedCollectedAndSpedUp) {
    loadFarm("new");
    AnimalBuildLayer* coop = houseOf(kNewCoop);
    coop->getBuilding()->status = Building::kIdle;
    host_->gold = 1000;
    host_->notifyOption |= kOneTapSpeedUp;
    centreOn(54, 58);
    stepFrames(1);

    // Three chickens from the shop, each dropped on the coop with the finger that chose it.
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<AnimalSprite> bought = AnimalSprite::createAnimalSprite(kind(kChicken));
        bought->initWithConfig(kind(kChicken));
        grid_->addNewAnimal(bought.get(), screenOf(54, 58));
        touchBegan(screenOf(54, 58));
        touchEnded(screenOf(54, 58));
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(host_->gold, 1000 - 50 - 50 - 75);
    EXPECT_EQ(animalCommands(), std::vector<std::string>(3, "20000|20000,5"));
    ASSERT_EQ(coop->getAnimalSpList().size(), 3u);
    std::vector<std::string> fed;
    for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList())
        fed.push_back("20001|" + std::to_string(chicken->getAnimal()->gid) + ",5,0");

    // No food: the first chicken reached opens the buy window and the drag stops; nothing is sent.
    holdExactly(kChickenFeed, 0);
    std::vector<engine::Point> chickens = chickensOnScreen(coop);
    ASSERT_NE(tapOn(chickens[0]), nullptr);
    dragItem(0, chickens);
    stepFrames(1);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
    EXPECT_EQ(home_->getOperateLayer(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(animalCommands().size(), 3u);

    // Food for three: one drag over the three feeds them, sent in one request.
    holdExactly(kChickenFeed, 3);
    chickens = chickensOnScreen(coop);
    ASSERT_NE(tapOn(chickens[0]), nullptr);
    dragItem(0, chickens);
    ASSERT_TRUE(settle());
    EXPECT_EQ(soundsWith("Feeding01.wav"), 3u);
    ASSERT_EQ(batchesWith(20001).size(), 1u);
    EXPECT_EQ(batchesWith(20001).front(), fed);
    for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList())
        EXPECT_EQ(clipOf(chicken.get()), "wait");

    // After the output time they are ready, and nothing is sent for it.
    const std::size_t sent = received().size();
    advance(kind(kChicken)->outputTime);
    stepFrames(2);
    for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList()) {
        EXPECT_EQ(chicken->getAnimal()->status, Animal::kReady);
        EXPECT_EQ(clipOf(chicken.get()), "harvest");
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(received().size(), sent);

    // The tool (the first cell once an animal is ready) collects them: eggs and experience fly from
    // each, with the chicken look's sound.
    flyIns_->gains.clear();
    chickens = chickensOnScreen(coop);
    ASSERT_NE(tapOn(chickens[0]), nullptr);
    dragItem(0, chickens);
    ASSERT_TRUE(settle());
    std::vector<std::string> collected;
    for (const std::string& text : animalCommands()) {
        if (text.rfind("20003|", 0) == 0)
            collected.push_back(text);
    }
    EXPECT_EQ(collected.size(), 3u);
    EXPECT_EQ(flyIns_->gains.size(), 6u);
    EXPECT_EQ(soundsWith("Cutting0"), 3u);
    for (const engine::RefPtr<AnimalSprite>& chicken : coop->getAnimalSpList())
        EXPECT_EQ(chicken->getAnimal()->status, Animal::kHungry);

    // One fed again, and sped up from its status bar.
    holdExactly(kChickenFeed, 1);
    chickens = chickensOnScreen(coop);
    ASSERT_NE(tapOn(chickens[0]), nullptr);
    dragItem(0, {chickens[0]});
    ASSERT_TRUE(settle());
    AnimalSprite* first = coop->getAnimalSpList()[0].get();
    ASSERT_EQ(first->getAnimal()->status, Animal::kEating);
    host_->money = 100;
    OperateLayer* overlay = tapOn(screenOfAnimal(coop, first));
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->getStatusBar(), nullptr);
    MenuItemSingleImage* speedUp = overlay->getStatusBar()->getSpeedUpButton();
    ASSERT_TRUE(speedUp->isVisible());
    tap(speedUp->getParent()->convertToWorldSpace(speedUp->getPosition()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(first->getAnimal()->status, Animal::kReady);
    EXPECT_EQ(animalCommands().back(), "20002|" + std::to_string(first->getAnimal()->gid) + ",5");
}

TEST_F(AnimalScenarioTest, ABowlFilledAndThePetsWhistledHomeToEat) {
    loadFarm("rich");
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    ASSERT_NE(house, nullptr);
    holdExactly(kPetFood, 5);
    centreOn(45, 57);
    stepFrames(1);
    const engine::Point houseAt = screenOf(house->getTileX() + 1, house->getTileY() + 1);

    // The overlay offers the whistle and the food (bowls 1 and 2 are empty).
    OperateLayer* overlay = tapOn(houseAt);
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getStrip()->getCells().size(), 2u);
    // The food over the house: the ready puppy is collected first, then bowl 1 is filled and the
    // drag ends.
    dragItem(1, {houseAt});
    ASSERT_TRUE(settle());
    EXPECT_EQ(animalCommands(), (std::vector<std::string>{"20003|145,142", "20004|142,1"}));
    EXPECT_TRUE(house->getBuilding()->hasDogFood(1));
    EXPECT_EQ(soundsWith("Feeding01.wav"), 1u);

    // The whistle: both hungry puppies come home and eat from bowls 0 and 1; the eating retriever
    // goes back to its clip.
    ASSERT_NE(tapOn(houseAt), nullptr);
    dragItem(0, {houseAt});
    EXPECT_EQ(soundsWith("whistle.mp3"), 1u);
    auto* retriever = dynamic_cast<AnimalPetSprite*>(house->getAnimalByOid(144));
    ASSERT_TRUE(stepUntil(
        [&] {
            return !house->getBuilding()->hasDogFood(0) && !house->getBuilding()->hasDogFood(1) &&
                   !retriever->isMoving();
        },
        60));
    ASSERT_TRUE(settle());
    // Whichever comes home first takes bowl 0.
    std::vector<std::string> eaten;
    for (const std::string& text : animalCommands()) {
        if (text.rfind("20001|", 0) == 0)
            eaten.push_back(text);
    }
    ASSERT_EQ(eaten.size(), 2u);
    if (eaten[0].rfind("20001|145,", 0) == 0)
        std::swap(eaten[0], eaten[1]);
    EXPECT_TRUE((eaten == std::vector<std::string>{"20001|143,142,0", "20001|145,142,1"}) ||
                (eaten == std::vector<std::string>{"20001|143,142,1", "20001|145,142,0"}))
        << eaten[0] << " " << eaten[1];
    EXPECT_EQ(house->getAnimalByOid(143)->getAnimal()->status, Animal::kEating);
    EXPECT_EQ(house->getAnimalByOid(145)->getAnimal()->status, Animal::kEating);
    EXPECT_EQ(clipOf(retriever), "wait");
}

}  // namespace
