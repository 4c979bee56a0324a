/*
 * Follows placed buildings and their animals through construction, production, stars, capacity,
 * feeding and thanks. Most tests run on a host of level 10 with a clock that the fixture holds at
 * kNow and moves by advance(), so every remaining time is exact. Buildings are placed with chosen
 * fields, then driven by calls such as product() and finishCurProduct(), and the results are read
 * back from their fields and from the recorded windows and dialogs.
 */
#include "model/Building.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/Animal.h"
#include "model/SpeedUpPrice.h"
#include "tests/model/PlayerFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

class BuildingTest : public PlayerFixture {
protected:
    // Gives -1 for a null list or an element that is not an Integer, so a wrong entry fails the
    // comparison instead of crashing the test.
    static int intAt(engine::Array* list, std::size_t i) {
        auto* value = list ? dynamic_cast<engine::Integer*>(list->objectAtIndex(i)) : nullptr;
        return value ? value->getValue() : -1;
    }
};

TEST(SpeedUpPriceTest, RoundsUpAndRefusesNothingLeftOrNoRate) {
    struct Case {
        long long left;
        long long perMoney;
        int price;
    };
    // 500 / 60 is rounded up to 9, while 480 / 60 is exactly 8 and gains nothing. Time that has
    // run out, or a rate of zero or less, costs 0.
    for (Case c : {Case{0, 60, 0}, Case{-5, 60, 0}, Case{500, 0, 0}, Case{500, -1, 0}, Case{500, 60, 9},
                   Case{480, 60, 8}, Case{1, 60, 1}, Case{61, 60, 2}}) {
        EXPECT_EQ(speedUpPrice(c.left, c.perMoney), c.price) << c.left << "/" << c.perMoney;
    }
}

TEST_F(BuildingTest, ConstructionTimeIsTruncatedAndPriced) {
    bareHost(10);
    // The half second makes the truncation visible: the first coop has 300 - 299.5 = 0.5 s left,
    // which already counts as finished.
    advance(0.5);
    // Chicken coop: 300 s to build, 60 s per unit of money.
    Building* almost =
        place({{"cid", integer(10001)}, {"status", integer(0)}, {"createTime", integer(kNow - 299)}});
    EXPECT_EQ(almost->needTimeToBuildFinish(), 0);
    EXPECT_EQ(almost->needMoneyToSpeedBuildFinish(), 0);
    EXPECT_TRUE(almost->canFinishBuildingCreate());
    Building* started =
        place({{"cid", integer(10001)}, {"status", integer(0)}, {"createTime", integer(kNow - 100)}});
    EXPECT_EQ(started->needTimeToBuildFinish(), 199);  // 199.5 s, truncated
    // Priced from the truncated time: 199 / 60 rounds up to 4.
    EXPECT_EQ(started->needMoneyToSpeedBuildFinish(), 4);
    EXPECT_FALSE(started->canFinishBuildingCreate());
    // The status outranks the clock: once built, no time is left although the 300 s have not
    // passed.
    started->status = Building::kBuilt;
    EXPECT_EQ(started->needTimeToBuildFinish(), 0);
    EXPECT_TRUE(started->canFinishBuildingCreate());
}

TEST_F(BuildingTest, CropGrowthStages) {
    bareHost(10);
    Building* field = place({{"cid", integer(10000)}, {"status", integer(2)}});
    EXPECT_EQ(field->getFoodStage(), 1);  // nothing grows
    field->product(101);                  // wheat: thresholds 40 and 80
    EXPECT_EQ(field->status, Building::kProducing);
    EXPECT_EQ(field->productTotal, 1);
    struct Case {
        double elapsed;
        int stage;
    };
    // advance() moves the clock by a step while the table holds times since planting, so the
    // difference from the previous case is passed.
    double at = 0;
    // A threshold must be exceeded, not just met: 40 s is still stage 1 and 41 s is stage 2.
    for (Case c : {Case{40, 1}, Case{41, 2}, Case{80, 2}, Case{81, 3}, Case{500, 3}}) {
        advance(c.elapsed - at);
        at = c.elapsed;
        EXPECT_EQ(field->getFoodStage(), c.stage) << c.elapsed;
    }
    EXPECT_TRUE(field->canCollect());
    EXPECT_EQ(dialogs_->outOfStep, 0);
    field->product(999);  // not an output of farmland
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(BuildingTest, ProductionQueueFinishesEveryDueProductWithStarEffects) {
    bareHost(10);
    // Feed mill: stars at 100, 300 and 600 s of production; star 3 cuts production time by 15 %.
    Building* mill = place({{"gid", integer(5)},
                            {"cid", integer(10009)},
                            {"status", integer(3)},
                            {"productCID", integer(301)},
                            {"productTime", integer(kNow - 1000)},
                            {"waitProductList", array({integer(301), integer(302)})}});
    mill->finishCurProduct();
    // 301 (300 s) ends at 300, the next 301 at 600 (star 3 reached), then 302 takes 600 x 0.85 = 510 s.
    ASSERT_TRUE(mill->productList);
    EXPECT_EQ(mill->productList->count(), 2u);
    // Both waiting entries have left the queue: 301 was produced and 302 is now in work.
    EXPECT_EQ(mill->productCID, 302);
    // 302 began when the second 301 ended, at kNow - 1000 + 600, and not at the moment of this
    // call.
    EXPECT_EQ(mill->productTime, static_cast<int>(kNow - 400));
    EXPECT_EQ(mill->waitProductList->count(), 0u);
    EXPECT_EQ(mill->curStarLevel(false), 3);
    EXPECT_EQ(mill->curEffect(3), 15);
    // 510 s for 302, less the 400 s already run.
    EXPECT_EQ(mill->needTimeToProductFinish(), 110);
    EXPECT_EQ(mill->needMoneyToSpeedProductFinish(), 1);
    // One call for each finished product, not for each star: the first 300 s lead straight to star
    // 2, the next 300 s to star 3.
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"starLevelUp", "starLevelUp"}));

    mill->product(301);  // queued behind 302
    // Ends 302 at once, so it becomes the third finished product, and the waiting 301 starts at
    // the current time.
    mill->speedUpCurProduct();
    EXPECT_EQ(mill->productList->count(), 3u);
    EXPECT_EQ(intAt(mill->productList.get(), 2), 302);
    EXPECT_EQ(mill->productCID, 301);
    EXPECT_EQ(mill->productTime, static_cast<int>(kNow));
}

TEST_F(BuildingTest, StarsEffectsAndTheirTexts) {
    mox::Player* player = bareHost(10);
    Building* mill = place({{"cid", integer(10009)}, {"status", integer(2)}});
    struct Case {
        int experience;
        int star;
        int goldEffect;
        int timeEffect;
    };
    // The gold effect comes with star 1 and stays; the time effect comes with star 3. At 599 the
    // mill is one second short of it.
    for (Case c : {Case{0, 0, 0, 0}, Case{99, 0, 0, 0}, Case{100, 1, 10, 0}, Case{599, 2, 10, 0},
                   Case{5000, 3, 10, 15}}) {
        // Experience adds up, so it is cleared to make each case's number the total.
        player->buildStarExp = nullptr;
        player->addBuildStarExp(10009, c.experience);
        EXPECT_EQ(mill->curStarLevel(false), c.star) << c.experience;
        EXPECT_EQ(mill->curEffect(1), c.goldEffect) << c.experience;
        EXPECT_EQ(mill->curEffect(3), c.timeEffect) << c.experience;
    }
    EXPECT_EQ(mill->getStarExp(9), 600);  // clamped to the last threshold
    // At the top star there is nothing further to buy.
    EXPECT_EQ(mill->getSpeedStarNeedMoney(), 0);
    player->buildStarExp = nullptr;
    player->addBuildStarExp(10009, 50);
    EXPECT_EQ(mill->getSpeedStarNeedMoney(), 10);  // 50 s to star 1 at 5 s per unit
    EXPECT_EQ(mill->getCurShowStar(), "50/100秒");
    EXPECT_EQ(mill->getStarEffId(3), 3);
    EXPECT_EQ(mill->getStarEffValue(3), 15);
    // The mill has three stars, so positions 4 and 0 both lie outside and give 0.
    EXPECT_EQ(mill->getStarEffValue(4), 0);
    EXPECT_EQ(mill->getStarEffValue(0), 0);
    EXPECT_EQ(mill->getStarEffDesc(3, "Mill"), "所有Mill的生产时间将减少15%");
    EXPECT_TRUE(mill->canShowStar());
}

TEST_F(BuildingTest, CapacityOfPensAndMachines) {
    bareHost(10);
    // Chicken coop capacity 1:3;5:6;10:9 and extra slots priced 5;10;20.
    Building* coop = place({{"gid", integer(9)}, {"cid", integer(10001)}, {"status", integer(2)}});
    // Level 10 reaches the last step, 10:9.
    EXPECT_EQ(coop->getFreeCapacity(), 9);
    for (int i = 0; i < 9; ++i)
        coop->addAnimal(Animal::create(20000, 100 + i));
    // Adding an animal stamps it with the pen's own gid, 9 here.
    EXPECT_EQ(static_cast<Animal*>(coop->aniList->objectAtIndex(0))->ownerId, 9);
    EXPECT_FALSE(coop->checkCapacityEnough(1));
    EXPECT_FALSE(coop->checkCanAddAnimal(20000));
    // The price of the next extra slot: none is bought yet, so the first of 5;10;20 applies.
    EXPECT_EQ(coop->needMoneyToAddCapacity(), 5);
    // The bought slot raises the capacity from 9 to 10, which leaves room for one animal beside
    // the nine.
    coop->extCapacity = 1;
    EXPECT_TRUE(coop->checkCanAddAnimal(20000));
    EXPECT_FALSE(coop->checkCanAddAnimal(20002));  // not this pen's animal
    EXPECT_EQ(coop->getCapacityLeft(), 1);
    coop->extCapacity = 3;
    EXPECT_EQ(coop->needMoneyToAddCapacity(), 0);  // every priced slot bought
    EXPECT_EQ(coop->getAnimalByOid(104)->gid, 104);
    EXPECT_EQ(coop->getAnimalByOid(5), nullptr);

    Building* mill = place({{"cid", integer(10009)},
                            {"status", integer(3)},
                            {"productCID", integer(301)},
                            {"waitProductList", array({integer(301)})}});
    EXPECT_EQ(mill->getFreeCapacity(), 3);
    // The product in work takes a slot as well as the waiting one, so 2 of 3 are used and just one
    // more fits.
    EXPECT_TRUE(mill->checkCapacityEnough(1));
    EXPECT_FALSE(mill->checkCapacityEnough(2));
    Building* field = place({{"cid", integer(10000)}});
    // Farmland has no slots, and even a request for none is refused.
    EXPECT_FALSE(field->checkCapacityEnough(0));
    EXPECT_EQ(field->getCapacityLeft(), 0);

    Building* tree = place({{"cid", integer(10020)}, {"productTotal", integer(1)}});
    EXPECT_EQ(tree->maxCollectTime(), 3);
    tree->productTotal = 2;
    EXPECT_EQ(tree->maxCollectTime(), 2);
    EXPECT_EQ(tree->maxProductTime(), 2);
    EXPECT_EQ(field->maxCollectTime(), 1);
}

TEST_F(BuildingTest, MissingRowsGiveNoCrash) {
    bareHost(10);
    // An id without a config row: lookups must fall back to null, zero or false, and the
    // production calls must simply return.
    Building* unknown =
        place({{"cid", integer(424242)}, {"status", integer(0)}, {"productCID", integer(777777)}});
    EXPECT_EQ(unknown->getConfig(), nullptr);
    EXPECT_EQ(unknown->getTW(), 0);
    EXPECT_EQ(unknown->needTimeToBuildFinish(), 0);
    EXPECT_EQ(unknown->needTimeToProductFinish(), 0);
    EXPECT_EQ(unknown->getFreeCapacity(), 0);
    EXPECT_EQ(unknown->curStarLevel(false), 0);
    EXPECT_EQ(unknown->getFoodStage(), 1);
    EXPECT_FALSE(unknown->checkCanProduct(101));
    unknown->directProduct();
    unknown->finishCurProduct();
    EXPECT_EQ(Building::createTempBuildForBlock(0, "2001:31"), nullptr);
}

TEST_F(BuildingTest, BowlsAndThanks) {
    bareHost(10);
    Building* kennel = place({{"cid", integer(10004)},
                              {"dogFood", integer(1)},
                              {"helperName", text("friend-a")},
                              {"helpTime", integer(kNow - 10)}});
    kennel->addAnimal(Animal::create(20004, 1));
    EXPECT_EQ(kennel->postionToPutFood(), -1);  // bowl 0 is full and there is one animal
    kennel->addAnimal(Animal::create(20004, 2));
    EXPECT_EQ(kennel->postionToPutFood(), 1);
    // dogFood holds one bit for each bowl: 1 becomes 3 when bowl 1 is filled, then 2 when bowl 0
    // is emptied.
    kennel->setHasDogFood(1);
    kennel->setNoDogFood(0);
    EXPECT_FALSE(kennel->hasDogFood(0));
    EXPECT_TRUE(kennel->hasDogFood(1));
    // Bowl 31 is the last one that can be filled; bowl 32 still reads as empty after being set.
    kennel->setHasDogFood(31);
    EXPECT_TRUE(kennel->hasDogFood(31));
    kennel->setHasDogFood(32);
    EXPECT_FALSE(kennel->hasDogFood(32));
    EXPECT_TRUE(kennel->canSendThanksToHelper());  // within the 30 s of the thanks card
    // The help is now 10 + 21 = 31 s old, one second past the limit.
    advance(21);
    EXPECT_FALSE(kennel->canSendThanksToHelper());
}

TEST_F(BuildingTest, AnimalEatingTimes) {
    bareHost(10);
    // Chicken: 1200 s to produce an egg, 600 s per unit of money.
    Animal* chicken = Animal::create(20000, 1);
    // Not fed yet, so no time is running.
    EXPECT_EQ(chicken->retainTimeToFinish(), 0);
    chicken->feed();
    EXPECT_EQ(chicken->eatTime, static_cast<int>(kNow));
    advance(400);
    EXPECT_EQ(chicken->retainTimeToFinish(), 800);
    // The share already done, 400 / 1200, not the share left. The price uses the 800 s left: 800 /
    // 600 rounds up to 2.
    EXPECT_FLOAT_EQ(chicken->timeFactorToFinish(), 1.0f / 3.0f);
    EXPECT_EQ(chicken->needMoneyToSpeedUp(), 2);
    EXPECT_FALSE(chicken->isEatFinish());
    advance(800);
    EXPECT_TRUE(chicken->isEatFinish());
    EXPECT_EQ(chicken->retainTimeToFinish(), 0);
    // Back to 0 when finished, not 1.
    EXPECT_EQ(chicken->timeFactorToFinish(), 0.0f);
    advance(10);
    // The time left goes on below zero after the end, so callers must not take it as a plain
    // duration; the price stays at 0.
    EXPECT_EQ(chicken->retainTimeToFinish(), -10);
    EXPECT_EQ(chicken->needMoneyToSpeedUp(), 0);

    Building* coop = place({{"cid", integer(10001)}});
    Animal* hungry = Animal::create(20000, 2);
    coop->addAnimal(hungry);
    Animal* eating = Animal::create(20000, 3);
    coop->addAnimal(eating);
    eating->feed();
    int minLeft = 0;
    int kind = 0;
    coop->getAnimalFullLessTime(minLeft, kind);
    // The unfed chicken also reports 0 s left, but it is passed over; otherwise the minimum would
    // be 0 instead of the eating one's 1200.
    EXPECT_EQ(minLeft, 1200);
    EXPECT_EQ(kind, 20000);
}

}  // namespace
