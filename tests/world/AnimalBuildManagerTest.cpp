// The animal buildings' manager on the sample farms: buying (and each refusal), feeding, collecting,
// speeding up, the bowls, the taps and the items offered, the tutorial's sub-stages, and the material
// gate's callbacks that run after a purchase.
#include "world/AnimalBuildManager.h"

#include <gtest/gtest.h>

#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "model/Building.h"
#include "tests/world/AnimalsFixture.h"
#include "world/OperateLayer.h"

namespace {

using namespace animals_test;

// Drives the animal buildings' manager directly and through taps and items dropped on pens and pet
// houses, then reads the effects from the player's gold, money and items, the animals' status, the
// queued commands and the recorded windows, sounds and tutorial calls. Each test loads a farm
// first, because houses and animals are looked up on the loaded map. Where food is lacking, an
// action stops at the buy window and leaves a callback; two tests change the farm before running
// it, to show that the conditions are checked again at that moment.
class AnimalBuildManagerTest : public AnimalsFixture {
protected:
    static AnimalBuildManager* manager() { return AnimalBuildManager::getInstance(); }

    // The new farm with its coop opened and no chickens.
    AnimalBuildLayer* newCoop() {
        loadFarm("new");
        AnimalBuildLayer* coop = houseOf(kNewCoop);
        // The buy is refused while the house is in kBuilt, as the ClosedHouse case shows, so the
        // coop has to be idle before any chicken can be added.
        coop->getBuilding()->status = Building::kIdle;
        return coop;
    }
    // The cast is unchecked, so the array must hold nothing but ItemConfig rows. The order is
    // kept, and the tests compare it.
    static std::vector<int> idsOf(engine::Array* items) {
        std::vector<int> ids;
        for (engine::Ref* object : items->snapshot())
            ids.push_back(static_cast<ItemConfig*>(object)->gid);
        return ids;
    }
};

// A bought animal is refused, with nothing spent or sent, unless the house is open, the kind unlocked,
// the house has room and the kind's limit allows one more; a short price opens the buy window.
struct Refusal {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(mox::Player*, AnimalBuildLayer*)> arrange;
    bool buyWindow;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class AnimalBuyRefusalTest : public AnimalBuildManagerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AnimalBuyRefusalTest, NothingIsBoughtOrSent) {
    AnimalBuildLayer* coop = newCoop();
    GetParam().arrange(host_, coop);
    // Read after arrange has run, because ShortPrice sets the gold itself; read earlier, the
    // comparison below would fail for that case.
    const int gold = host_->gold;
    EXPECT_EQ(manager()->addAnimal(coop, kChicken), 0);
    EXPECT_TRUE(queuedOf(20000).empty());
    EXPECT_EQ(host_->gold, gold);
    EXPECT_TRUE(coop->getAnimalSpList().empty());
    EXPECT_EQ(windows_->calls,
              GetParam().buyWindow ? std::vector<std::string>{"buyMaterial"} : std::vector<std::string>{});
}

// Each case spoils one condition of a purchase that would otherwise succeed. ShortPrice leaves 49
// gold against a first price of 50, and is the one case that opens a window.
INSTANTIATE_TEST_SUITE_P(
    Refusals, AnimalBuyRefusalTest,
    ::testing::Values(
        Refusal{"ClosedHouse",
                [](mox::Player*, AnimalBuildLayer* coop) { coop->getBuilding()->status = Building::kBuilt; },
                false},
        Refusal{"LockedKind",
                [](mox::Player*, AnimalBuildLayer*) {
                    GameConfig::getRow<FeedAnimalConfig>(kChicken)->lockLevel = 2;
                },
                false},
        Refusal{"FullHouse",
                [](mox::Player*, AnimalBuildLayer* coop) {
                    // The kind's own limit is set to 9 so that the capacity of 0 is what refuses
                    // the purchase.
                    GameConfig::getRow<FeedAnimalConfig>(kChicken)->numLimits = "1:9";
                    coop->getConfig()->capacity = "1:0";
                },
                false},
        Refusal{"CountLimit",
                [](mox::Player*, AnimalBuildLayer*) {
                    GameConfig::getRow<FeedAnimalConfig>(kChicken)->numLimits = "1:0";
                },
                false},
        Refusal{"ShortPrice", [](mox::Player* host, AnimalBuildLayer*) { host->gold = 49; }, true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(AnimalBuildManagerTest, BoughtChickensCostTheirScaledPriceAndAreSentBatched) {
    AnimalBuildLayer* coop = newCoop();
    const int gold = host_->gold;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(manager()->addAnimal(coop, kChicken), 1) << i;
    // 50 for the first two, 1.5 times that once two are owned.
    EXPECT_EQ(host_->gold, gold - 50 - 50 - 75);
    // Each purchase queues its own command, so three equal strings are expected and not one with a
    // count.
    EXPECT_EQ(queuedOf(20000), std::vector<std::string>(3, "20000|20000,5"));
    EXPECT_EQ(coop->getAnimalSpList().size(), 3u);
    // The sprites on the pen and the animals in the building's record are separate lists, and a
    // purchase must extend both.
    EXPECT_EQ(coop->getBuilding()->aniList->count(), 3u);
    // The shop's focus stays on the chicken while one more may be bought: none may now.
    EXPECT_EQ(GameData::getInstance()->shopFocus, 0);
    EXPECT_EQ(manager()->addAnimal(coop, kChicken), 0);
}

TEST_F(AnimalBuildManagerTest, ATapOnAnEmptyPenOpensTheShopOnItsKindForThatHouse) {
    AnimalBuildLayer* coop = newCoop();
    // Stays at -1 if no notification comes, which is no kind's id, so a silent tap fails the check
    // below.
    int shown = -1;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&shown](engine::Ref* object) { shown = dynamic_cast<engine::Integer*>(object)->getValue(); },
        "SHOW_SHOP_VIEW", nullptr);
    coop->onClick(screenOf(55, 59));
    // The observer's lambda holds a reference to the local variable shown, so it must be gone
    // before this test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_EQ(shown, kChicken);
    // The tap fell on (55, 59), but what is stored is the coop's own tile, (53, 57), which tells
    // the shop which house to fill.
    EXPECT_EQ(GameData::getInstance()->animalBuildTileX, 53);
    EXPECT_EQ(GameData::getInstance()->animalBuildTileY, 57);
}

TEST_F(AnimalBuildManagerTest, ATapOnAPenServesTheAnimalUnderTheFingerOrTheTutorialsOrTheFirst) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    centreOn(55, 59);
    stepFrames(1);
    struct Case {
        const char* name;
        int pointed;
        int under;  // the animal the finger is on, 0 for a spot without one
        int served;
    };
    for (const Case& c : {Case{"under the finger", 0, 132, 132}, Case{"none under it", 0, 0, 131},
                          Case{"the tutorial's", 133, 132, 133}}) {
        SCOPED_TRACE(c.name);
        // The third case puts the finger on 132 while the tutorial points at 133: the tutorial's
        // animal wins. With no target and no animal under the finger, the pen's first, 131, is
        // served.
        tutorial_->targetAnimalOid = c.pointed;
        // A point beside every animal's box.
        engine::Point at = coop->getContentLayer()->convertToWorldSpace(engine::Point(-100, -100));
        if (c.under > 0) {
            AnimalSprite* animal = coop->getAnimalByOid(c.under);
            // The position is in the content layer's space while onClick takes world coordinates,
            // hence the conversion. The 20 units upwards move the point from the animal's position
            // onto its figure.
            at = coop->getContentLayer()->convertToWorldSpace(animal->getPosition() + engine::Point(0, 20));
        }
        coop->onClick(at);
        OperateLayer* overlay = home_->getOperateLayer();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->getStatusBar(), nullptr);
        EXPECT_EQ(overlay->getStatusBar()->getAnimalSprite()->getAnimal()->gid, c.served);
        // Dismisses what this tap opened, so that the next case reads the status bar of its own
        // tap.
        home_->hideChild();
    }
}

TEST_F(AnimalBuildManagerTest, TheItemsOfferedFollowTheAnimalsAndTheTutorial) {
    loadFarm("rich");
    struct Case {
        int house;
        int subStage;
        std::vector<int> items;
    };
    // Sub-stage 10 leaves only the feed and 11 only the collecting tool, so the tutorial's player
    // cannot pick the wrong one. At 0 both are offered, the tool first.
    for (const Case& c :
         {Case{kRichCoop, 0, {kCollectTool, kChickenFeed}}, Case{kRichCoop, 10, {kChickenFeed}},
          Case{kRichCoop, 11, {kCollectTool}}, Case{kRichPetHouse, 0, {kWhistle, kPetFood}}}) {
        SCOPED_TRACE(std::to_string(c.house) + " at " + std::to_string(c.subStage));
        tutorial_->subStage = c.subStage;
        EXPECT_EQ(idsOf(manager()->getOptList(houseOf(c.house))), c.items);
    }
    // Every bowl filled: only the whistle.
    tutorial_->subStage = 0;
    // Bowls 0 to 2 are all this house has, one for each of its three pets; with none left to fill,
    // the food drops out of the list.
    for (int bowl = 0; bowl < 3; ++bowl)
        houseOf(kRichPetHouse)->getBuilding()->setHasDogFood(bowl);
    EXPECT_EQ(idsOf(manager()->getOptList(houseOf(kRichPetHouse))), std::vector<int>{kWhistle});
}

TEST_F(AnimalBuildManagerTest, TheTutorialsSubStagesAreAdvancedWhereTheyAreGated) {
    // 8: a bought animal is checked; 9 at step 30: a tapped poultry animal advances it.
    AnimalBuildLayer* coop = newCoop();
    tutorial_->subStage = 8;
    // This purchase also prepares the taps below: on an empty pen a tap would open the shop
    // instead of serving an animal.
    ASSERT_EQ(manager()->addAnimal(coop, kChicken), 1);
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"buyFeedAnimalCheck"});
    tutorial_->calls.clear();
    struct Case {
        int subStage;
        int step;
        bool advances;
    };
    // Both numbers must match. The second case has the right sub-stage at the wrong step, the
    // third the right step at the wrong sub-stage, and neither advances.
    for (const Case& c : {Case{9, 30, true}, Case{9, 29, false}, Case{8, 30, false}}) {
        tutorial_->subStage = c.subStage;
        tutorial_->stepId = c.step;
        coop->onClick(screenOf(55, 59));
        EXPECT_EQ(tutorial_->calls,
                  c.advances ? std::vector<std::string>{"next"} : std::vector<std::string>{})
            << c.subStage << "/" << c.step;
        tutorial_->calls.clear();
        home_->hideChild();
    }
}

TEST_F(AnimalBuildManagerTest, FeedingAndCollectingAPoultryAnimal) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    // With exactly one portion held, a count of 0 afterwards proves that one feeding spends one
    // portion.
    holdExactly(kChickenFeed, 1);
    AnimalSprite* hungry = coop->getAnimalByOid(131);
    // The sample pen has one chicken in each state: 131 hungry, 132 eating, 133 ready. A result of
    // 1 means the item was used, and 0 that it did not suit the animal's state and nothing
    // changed.
    EXPECT_EQ(coop->optByItemConfig(GameConfig::getRow<ItemConfig>(kChickenFeed), 131), 1);
    EXPECT_EQ(hungry->getAnimal()->status, Animal::kEating);
    EXPECT_EQ(host_->getItems(kChickenFeed), 0);
    EXPECT_EQ(queuedOf(20001), std::vector<std::string>{"20001|131,130,0"});
    EXPECT_EQ(soundsWith("Feeding01.wav"), 1u);
    // Food on a fed animal, the tool on one that is not ready, and the tool on a ready one.
    EXPECT_EQ(coop->optByItemConfig(GameConfig::getRow<ItemConfig>(kChickenFeed), 132), 0);
    EXPECT_EQ(coop->optByItemConfig(GameConfig::getRow<ItemConfig>(kCollectTool), 132), 0);
    const int eggs = host_->getItems(kEgg);
    EXPECT_EQ(coop->optByItemConfig(GameConfig::getRow<ItemConfig>(kCollectTool), 133), 1);
    EXPECT_EQ(host_->getItems(kEgg), eggs + 1);
    // Collecting closes the circle: hungry, eating, ready and back to hungry.
    EXPECT_EQ(coop->getAnimalByOid(133)->getAnimal()->status, Animal::kHungry);
    EXPECT_EQ(queuedOf(20003), std::vector<std::string>{"20003|133,130"});
    EXPECT_EQ(flyIns_->gains, (std::vector<std::string>{"3:2", "201:1"}));
    EXPECT_EQ(soundsWith("Cutting0"), 1u);  // the chicken's look
}

TEST_F(AnimalBuildManagerTest, CollectSoundsFollowTheLook) {
    loadFarm("rich");
    struct Case {
        int look;
        const char* sound;
    };
    for (const Case& c :
         {Case{4, "Cutting0"}, Case{7, "Cutting0"}, Case{5, "collection0"}, Case{1, "collection0"}}) {
        SCOPED_TRACE(c.look);
        audio_->clearCalls();
        kind(kChicken)->aType = c.look;
        AnimalBuildLayer* coop = houseOf(kRichCoop);
        // Set anew in each pass, because a collect leaves the animal hungry and a hungry one
        // cannot be collected.
        coop->getAnimalByOid(133)->getAnimal()->status = Animal::kReady;
        ASSERT_EQ(manager()->collectAnimal(coop, coop->getAnimalByOid(133)), 1);
        EXPECT_EQ(soundsWith(c.sound), 1u);
    }
}

TEST_F(AnimalBuildManagerTest, AFullGranaryStopsTheCollectWithItsWindow) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    // Stops when not even one more egg fits, so the collect below has no room for its product.
    while (host_->checkItemsCapacityEnough(kEgg, 1))
        host_->addItems(kEgg, 10, false);
    // The result is 3, as when food is lacking: a window has taken over. The animal stays ready
    // and no command is queued, so the product can still be collected later.
    EXPECT_EQ(coop->optByItemConfig(GameConfig::getRow<ItemConfig>(kCollectTool), 133), 3);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"capacity1"});
    EXPECT_EQ(coop->getAnimalByOid(133)->getAnimal()->status, Animal::kReady);
    EXPECT_TRUE(queuedOf(20003).empty());
}

TEST_F(AnimalBuildManagerTest, ASpeedUpPaysTheTimeLeftAndMakesTheAnimalReady) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    AnimalSprite* eating = coop->getAnimalByOid(132);
    // Starting the meal now leaves time to pay for, whatever the sample farm has stored, so the
    // price is above zero.
    eating->getAnimal()->eatTime = static_cast<int>(GameData::getInstance()->secondNow());
    const int price = eating->getAnimal()->needMoneyToSpeedUp();
    ASSERT_GT(price, 0);
    // One below the price opens the money window and returns 0. The exact price then succeeds and
    // leaves 0, so the comparison includes equality.
    host_->money = price - 1;
    EXPECT_EQ(manager()->speedUpProduct(coop, eating), 0);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMoney"});
    host_->money = price;
    EXPECT_EQ(manager()->speedUpProduct(coop, eating), 1);
    EXPECT_EQ(host_->money, 0);
    EXPECT_EQ(eating->getAnimal()->status, Animal::kReady);
    EXPECT_EQ(queuedOf(20002), std::vector<std::string>{"20002|132,130"});
    // Nothing left to pay for: nothing done.
    EXPECT_EQ(manager()->speedUpProduct(coop, eating), 0);
}

// The food bought after the gate opened its window: by then the animal may have been fed, or its pen
// stored; the callback then does nothing. The feeding sound plays only when the food is spent.
TEST_F(AnimalBuildManagerTest, PenFeedCallbackChecksTheAnimalAndThePenWhenItRuns) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    ItemConfig* feed = GameConfig::getRow<ItemConfig>(kChickenFeed);
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool fed;
    };
    Animal* hungry = coop->getAnimalByOid(131)->getAnimal();
    // The case that sends must stay last: the queue is not emptied between passes, so a command
    // sent earlier would still be counted in the later ones.
    for (const Case& c : {Case{"fed meanwhile", [&] { hungry->status = Animal::kEating; }, false},
                          Case{"pen stored",
                               [&] {
                                   grid_->removeBuild(coop);
                                   coop->removeFromParent();
                               },
                               false},
                          Case{"still hungry", [] {}, true}}) {
        SCOPED_TRACE(c.name);
        // Taking the pen off the map drops its parent's reference. This one keeps it alive for the
        // callback and for putting it back.
        engine::RefPtr<AnimalBuildLayer> keep(coop);
        // The first case leaves the animal eating, so each pass starts by making it hungry again.
        hungry->status = Animal::kHungry;
        holdExactly(kChickenFeed, 0);
        windows_->calls.clear();
        audio_->clearCalls();
        EXPECT_EQ(coop->optByItemConfig(feed, 131), 3);
        ASSERT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
        EXPECT_EQ(soundsWith("Feeding01.wav"), 0u);
        // The food is there in all three cases, so a refusal can only come from what happened in
        // between.
        holdExactly(kChickenFeed, 1);  // bought
        c.meanwhile();
        windows_->lastCallback(2);
        EXPECT_EQ(queuedOf(20001).size(), c.fed ? 1u : 0u);
        EXPECT_EQ(soundsWith("Feeding01.wav"), c.fed ? 1u : 0u);
        // The stored pen goes back on the map, or the next case would fail for the same reason as
        // this one.
        if (!coop->getParent())
            grid_->addBuildWithoutCheck(coop);
    }
}

TEST_F(AnimalBuildManagerTest, BowlFillCallbackChecksTheBowlAndTheHouseWhenItRuns) {
    loadFarm("rich");
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    Building* record = house->getBuilding();
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool filled;
    };
    for (const Case& c : {Case{"filled meanwhile", [&] { record->setHasDogFood(1); }, false},
                          Case{"house stored",
                               [&] {
                                   grid_->removeBuild(house);
                                   house->removeFromParent();
                               },
                               false},
                          Case{"still empty", [] {}, true}}) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<AnimalBuildLayer> keep(house);
        // Empties bowl 1 again, as the first case leaves it filled and a filled bowl would be out
        // of step instead of opening the window.
        record->setNoDogFood(1);
        holdExactly(kPetFood, 0);
        windows_->calls.clear();
        audio_->clearCalls();
        EXPECT_EQ(manager()->addFoodToAnimalBuildAction(house, 1), 3);
        ASSERT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
        holdExactly(kPetFood, 1);
        c.meanwhile();
        windows_->lastCallback(2);
        EXPECT_EQ(queuedOf(20004).size(), c.filled ? 1u : 0u);
        // A refused callback must leave the bought food with the player; only the filled bowl
        // takes it from 1 to 0.
        EXPECT_EQ(host_->getItems(kPetFood), c.filled ? 0 : 1);
        EXPECT_EQ(soundsWith("Feeding01.wav"), c.filled ? 1u : 0u);
        if (!house->getParent())
            grid_->addBuildWithoutCheck(house);
    }
    // One command in total over the three passes, for bowl 1 of house 142.
    EXPECT_EQ(queuedOf(20004), std::vector<std::string>{"20004|142,1"});
    EXPECT_TRUE(record->hasDogFood(1));
}

TEST_F(AnimalBuildManagerTest, ImpossibleBowlFillsAreOutOfStep) {
    loadFarm("rich");
    // Plenty of food is held, so none of the three refusals can come from a lack of it and no buy
    // window is involved.
    holdExactly(kPetFood, 5);
    // A filled bowl, a bowl beyond the pets, a pen of poultry.
    EXPECT_EQ(manager()->addFoodToAnimalBuildAction(houseOf(kRichPetHouse), 0), 2);
    // Bowls count from 0, so with three pets the index 3 is the first one out of range.
    EXPECT_EQ(manager()->addFoodToAnimalBuildAction(houseOf(kRichPetHouse), 3), 2);
    EXPECT_EQ(manager()->addFoodToAnimalBuildAction(houseOf(kRichCoop), 0), 2);
    EXPECT_EQ(dialogs_->outOfStep, 3);
    EXPECT_TRUE(queuedOf(20004).empty());
}

TEST_F(AnimalBuildManagerTest, AnyItemOverAPetHouseFirstCollectsEveryReadyPetThenEndsTheDrag) {
    loadFarm("rich");
    AnimalBuildLayer* house = houseOf(kRichPetHouse);
    // Pet 145 is already ready on the sample farm, so with 143 there are two to collect, and a
    // single drop must take both.
    house->getAnimalByOid(143)->getAnimal()->status = Animal::kReady;
    holdExactly(kPetFood, 1);
    // A pet house answers 3 even when the food was used, where a pen answers 1 for a fed animal.
    // The drop names no animal, hence the 0.
    EXPECT_EQ(house->optByItemConfig(GameConfig::getRow<ItemConfig>(kPetFood), 0), 3);
    EXPECT_EQ(queuedOf(20003), (std::vector<std::string>{"20003|143,142", "20003|145,142"}));
    EXPECT_EQ(queuedOf(20004), std::vector<std::string>{"20004|142,1"});
    EXPECT_EQ(soundsWith("Feeding01.wav"), 1u);
    // Without food: the buy window, and no feeding sound.
    audio_->clearCalls();
    // The one portion went into bowl 1 with the first drop, so this one ends at the buy window.
    EXPECT_EQ(house->optByItemConfig(GameConfig::getRow<ItemConfig>(kPetFood), 0), 3);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
    EXPECT_EQ(soundsWith("Feeding01.wav"), 0u);
    // The whistle.
    EXPECT_EQ(house->optByItemConfig(GameConfig::getRow<ItemConfig>(kWhistle), 0), 3);
    EXPECT_EQ(soundsWith("whistle.mp3"), 1u);
}

// A product of a pseudo-item or of an id no table has is collected without its row, and the status bar
// names the kind in its place.
TEST_F(AnimalBuildManagerTest, AProductWithoutAnItemRowIsCollectedAndNamedByItsKind) {
    loadFarm("rich");
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    for (int product : {3, 99999}) {
        SCOPED_TRACE(product);
        // Changes the shared row of the kind, so it holds for every chicken. After the loop the
        // product is still 99999, and the status bar below is built with that.
        kind(kChicken)->outputCID = product;
        AnimalSprite* ready = coop->getAnimalByOid(133);
        ready->getAnimal()->status = Animal::kReady;
        EXPECT_EQ(manager()->collectAnimal(coop, ready), 1);
        EXPECT_EQ(ready->getAnimal()->status, Animal::kHungry);
    }
    AnimalStatusBar* bar = AnimalStatusBar::create();
    // Uses another chicken than the one collected, since the missing product belongs to the kind
    // and not to one animal.
    bar->initWithAnimal(coop->getAnimalByOid(132), coop);
    EXPECT_EQ(bar->getNameText(), kind(kChicken)->getName());
}

}  // namespace
