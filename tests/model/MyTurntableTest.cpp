/*
 * Checks the wheel from renewal to spin and purchase of extra spins. refresh picks a wheel row,
 * draws its sectors and resets the counters; open draws a sector, pays it and returns what was
 * won; addFreeTime sells another spin. All draws share the host's randomKey, which goes from k to
 * 2k + 1 with each draw, so the final key tells how many draws were made. Tests set the key just
 * before the call to steer the result.
 */
#include "model/MyTurntable.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/CollectDropConfig.h"
#include "model/DropConfig.h"
#include "model/ItemConfig.h"
#include "model/PlayerRecord.h"
#include "model/TurntableConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

// Entries are id:count in wheel order; a spin addresses them by position, so reordering them
// changes what the keys in these tests win.
constexpr const char* kEightSectors = "1:200;2:1;8:1;101:5;102:5;201:3;301:3;110010:1";

class MyTurntableTest : public PlayerFixture {
protected:
    // Gives the host a wheel with fixed sectors and one spin, bypassing refresh so that no draw is
    // spent on it.
    MyTurntable* wheel(mox::Player* player, const char* items) {
        player->myTurntable = MyTurntable::create();
        MyTurntable* table = player->myTurntable.get();
        table->cid = 1;
        table->items = items;
        table->freeTime = 1;
        // With the last spin at now, the next one is not the day's first and does not count
        // operation 15; tests of the daily count move this back by a day.
        table->lastOpenTime = static_cast<int>(kNow);
        return table;
    }
};

TEST_F(MyTurntableTest, RenewalDrawsSortedSectorsOfTheWheelForTheLevel) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    player->myTurntable = MyTurntable::create();
    MyTurntable* table = player->myTurntable.get();
    table->openTime = 4;
    table->refresh();
    // Wheel 1 serves up to level 10; drop table 6 draws five of its eight entries.
    EXPECT_EQ(table->cid, 1);
    // The sectors are stored in ascending id order, whatever the order in which they were drawn.
    EXPECT_EQ(table->items, "1:200;2:1;8:1;101:5;201:3");
    // Five draws from 12345: 12345 x 32 + 31 = 395071.
    EXPECT_EQ(player->randomKey, 395071);
    EXPECT_EQ(table->freeTime, 1);
    // The 4 spins noted before the renewal are forgotten, which also brings the price of extra
    // spins back to its start.
    EXPECT_EQ(table->openTime, 0);
    EXPECT_EQ(table->nextFreeTime, static_cast<int>(kNow) + 86400);
    table->refresh();  // not due again: nothing drawn
    EXPECT_EQ(player->randomKey, 395071);
}

// Ten sectors over eight items: 0 lucky gold, 1-5 items 0-4, 6 spin again, 7-9 items 5-7.
TEST_F(MyTurntableTest, SpinOverNPlusTwoSectors) {
    struct Case {
        long long key;  // draws r = value rem 10
        const char* resultKey;
        int pieces;
        int spinsLeft;
    };
    const Case cases[] = {
        {100, "102", 5, 0},     // 365 -> 5
        {102, "1", 200, 0},     // 371 -> 1: the gold item sector
        {114, "1", 100, 1},     // 0: lucky gold, first hit
        {125, "0", 1, 1},       // 6: spin again
        {110, "201", 3, 0},     // 7 -> item 5
        {129, "110010", 1, 0},  // 9 -> item 7
    };
    for (const Case& c : cases) {
        mox::Player* player = bareHost(5);
        MyTurntable* table = wheel(player, kEightSectors);
        player->randomKey = c.key;
        engine::Dictionary* result = table->open();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->count(), 1u) << c.key;
        EXPECT_EQ(intIn(result, c.resultKey), c.pieces) << c.key;
        // An item uses up the spin, while lucky gold and spin again leave it at 1.
        EXPECT_EQ(table->freeTime, c.spinsLeft) << c.key;
        EXPECT_EQ(table->openTime, 1);
        // One draw for each spin, whatever the sector.
        EXPECT_EQ(player->randomKey, c.key * 2 + 1);
    }
}

TEST_F(MyTurntableTest, FourthLuckyHitPaysTheThirdAmountAgain) {
    mox::Player* player = bareHost(5);
    MyTurntable* table = wheel(player, kEightSectors);
    // Three hits are already counted, so this one would be the fourth; the amount and the counter
    // both stop at the third step.
    table->luckTimes = 3;
    player->randomKey = 114;
    EXPECT_EQ(intIn(table->open(), "1"), 400);
    EXPECT_EQ(table->luckTimes, 3);
    EXPECT_EQ(player->gold, 400);
}

TEST_F(MyTurntableTest, MissingSectorOfAShortWheelGrantsNothing) {
    mox::Player* player = bareHost(5);
    MyTurntable* table = wheel(player, "101:5;201:3;301:3");
    player->randomKey = 103;  // 374 rem 5 = 4: the fourth item sector, which this wheel lacks
    engine::Dictionary* result = table->open();
    ASSERT_NE(result, nullptr);
    // The result is an empty dictionary and not null, and the spin is kept, unlike a spin that
    // wins an item.
    EXPECT_TRUE(result->empty());
    EXPECT_EQ(table->freeTime, 1);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(MyTurntableTest, NegativeSpinsGiveNoResult) {
    mox::Player* player = bareHost(5);
    MyTurntable* table = wheel(player, kEightSectors);
    table->freeTime = -1;
    player->randomKey = 100;
    EXPECT_EQ(table->open(), nullptr);
    // The refusal comes before the draw, so the key does not move.
    EXPECT_EQ(player->randomKey, 100);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(MyTurntableTest, ExtraSpinPricesRise) {
    mox::Player* player = bareHost(5);
    player->money = 100;
    MyTurntable* table = wheel(player, kEightSectors);
    std::vector<int> prices;
    for (int spin = 0; spin < 5; ++spin) {
        prices.push_back(table->retryNeedMoney());
        // The first round has the wheel's own spin and costs 0. Later rounds start with none and
        // buy one, at 5, 10, 20 and 20, which makes 55.
        if (table->freeTime == 0) {
            ASSERT_EQ(table->addFreeTime(), 1);
        }
        // Key 100 wins item 102. Lucky gold or spin again would leave a spin over and skip the
        // next purchase, and a money sector would disturb the balance checked below.
        player->randomKey = 100;  // an item sector every time
        table->open();
    }
    EXPECT_EQ(prices, (std::vector<int>{0, 5, 10, 20, 20}));
    EXPECT_EQ(player->money, 100 - 55);
    player->money = 0;
    EXPECT_EQ(table->addFreeTime(), 3);
}

TEST_F(MyTurntableTest, DailySpinCountsOnlyADayAfterThePrevious) {
    mox::Player* player = bareHost(5);
    MyTurntable* table = wheel(player, kEightSectors);
    // Exactly one day is long enough for the spin to count.
    table->lastOpenTime = static_cast<int>(kNow) - 86400;
    player->randomKey = 100;
    table->open();
    EXPECT_EQ(player->getPlayerOptTimes(15, 0), 1);
    // The first spin used up the only one; without a new one this call would not test the daily
    // count.
    table->freeTime = 1;
    table->open();
    EXPECT_EQ(player->getPlayerOptTimes(15, 0), 1);
}

TEST_F(MyTurntableTest, WheelWithoutItsDropTableIsRenewedWithoutSectors) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    auto* missing = engine::Array::create();
    // No drop table has id 999. The wheel is still renewed with its id and free spin, but no draw
    // is made and the key stays.
    missing->addObject(engine::Integer::create(999));
    GameConfig::getRow<TurntableConfig>(1)->dropId = missing;
    player->myTurntable = MyTurntable::create();
    player->myTurntable->refresh();
    EXPECT_EQ(player->myTurntable->cid, 1);
    EXPECT_EQ(player->myTurntable->items, "");
    EXPECT_EQ(player->myTurntable->freeTime, 1);
    EXPECT_EQ(player->randomKey, 12345);
}

// The day's first spin counts operation 15, whose collection drop is granted and flies in from the
// map under the screen centre: key 2 draws 5 over ten sectors (the fifth item sector), then 1 over the drop's
// weights 1 and 3 (two of 91303).
TEST_F(MyTurntableTest, CollectionDropOfTheDailySpinIsPaid) {
    RecordingFlyIns* flyIns = recordFlyIns();
    // Fixes the point that the fly-in is expected to start from.
    fixMapCentre({1234, 567});
    for (int id : {91301, 91303})
        putRow(ItemConfig::generateByAmf(object({{"gid", integer(id)}, {"putType", integer(0)}})));
    // Each entry is id:count:weight. With weights 1 and 3, a draw of 0 takes 91301 and draws 1 to
    // 3 take 91303.
    putRow(DropConfig::generateByAmf(object({{"gid", integer(93)},
                                             {"items", text("91301:1:1,91303:2:3")},
                                             {"type", integer(3)},
                                             {"typeNum", integer(1)}})));
    // The row id 15 is the operation number that the daily spin counts; this is what ties the drop
    // to the spin.
    putRow(CollectDropConfig::generateByAmf(
        object({{"gid", integer(15)}, {"dropId", array({integer(93)})}, {"pickNum", integer(1)}})));
    mox::Player* player = bareHost(5);
    MyTurntable* table = wheel(player, kEightSectors);
    table->lastOpenTime = static_cast<int>(kNow) - 86400;
    player->randomKey = 2;
    engine::Dictionary* result = table->open();
    EXPECT_EQ(intIn(result, "102"), 5);
    EXPECT_EQ(player->getItems(91303), 2);
    // Two draws, 2 to 5 to 11: one for the sector and one for the drop.
    EXPECT_EQ(player->randomKey, 11);
    ASSERT_FALSE(flyIns->gains.empty());
    EXPECT_EQ(flyIns->gains.back(), (RecordingFlyIns::FlyIn{91303, 2, {1234, 567}}));
}

// Wheel rows stored out of id order: the renewal takes the first by id whose level covers the
// host, not the first stored.
TEST_F(MyTurntableTest, RenewalChoosesTheWheelByIdNotByStoredOrder) {
    // The sample wheels must go first, or one of them could be chosen.
    clearTable<TurntableConfig>();
    for (auto [id, lockLevel] : {std::pair{93, 30}, std::pair{91, 10}, std::pair{92, 20}})
        putRow(TurntableConfig::generateByAmf(object(
            {{"gid", integer(id)}, {"lockLevel", integer(lockLevel)}, {"dropId", array({integer(999)})}})));
    struct Case {
        int level, wheel;
    };
    // lockLevel is the highest level a wheel serves, itself included: 10 still gets wheel 91 and
    // 11 gets 92. Level 40 is above them all and gets the last wheel by id.
    for (const Case& c : {Case{5, 91}, Case{10, 91}, Case{11, 92}, Case{25, 93}, Case{40, 93}}) {
        mox::Player* player = bareHost(c.level);
        player->myTurntable = MyTurntable::create();
        player->myTurntable->refresh();
        EXPECT_EQ(player->myTurntable->cid, c.wheel) << c.level;
        // Each level starts with a host of its own; the old one is detached before the pool is
        // drained.
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

}  // namespace
