/*
 * Checks how an order draws its needs from a template, cools down, is released and is cancelled.
 * Draws use the player's randomKey, and each one replaces it with (key * 2 + 1) % 10000000. A
 * fixed start key thus gives a fixed order, and the final key tells how many draws were made. An
 * extra or missing draw changes the results after it, so code that draws must keep their number
 * and order.
 */
#include "model/SystemOrder.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/ItemConfig.h"
#include "model/NpcConfig.h"
#include "model/SystemConfig.h"
#include "model/SystemOrderConfig.h"
#include "tests/model/PlayerFixture.h"

namespace {

class SystemOrderTest : public PlayerFixture {};

TEST_F(SystemOrderTest, RedrawFromTemplate) {
    struct Case {
        int row;
        long long key;
        const char* need;
        int leaveAfter;
        long long finalKey;
    };
    // Row 1: 1..2 kinds of four (a count draw, removals, then one draw per survivor); row 3 has a limit.
    const Case cases[] = {
        {1, 12345, "201:1", 180, 395071},
        {1, 999, "101:3", 180, 31999},
        {3, 12345, "403:1;104:3", 3600, 395071},
    };
    for (const Case& c : cases) {
        mox::Player* player = bareHost(5);
        player->randomKey = c.key;
        SystemOrder* order = SystemOrder::createNpcOrder();
        order->createTime = 1000;
        // Starts as delivered, so that the kActive check below shows refreshOrder resetting the
        // status.
        order->status = SystemOrder::kDelivered;
        order->refreshOrder(GameConfig::getRow<SystemOrderConfig>(c.row));
        EXPECT_EQ(order->needItems, c.need) << c.row << "/" << c.key;
        // The time to leave counts from createTime: 1000 + 180 = 1180 for row 1 and 1000 + 3600 =
        // 4600 for row 3.
        EXPECT_EQ(order->leaveTime, 1000 + c.leaveAfter);
        EXPECT_EQ(order->status, SystemOrder::kActive);
        EXPECT_EQ(order->cid, c.row);
        // Each case takes five draws, 12345 passing through 24691, 49383, 98767 and 197535 to
        // 395071. In row 1 a single kept kind costs 1 + 3 + 1 draws and two kept kinds cost 1 + 2
        // + 2, so the total is the same.
        EXPECT_EQ(player->randomKey, c.finalKey);
        ASSERT_TRUE(player->sysNpcOrderList);
        EXPECT_EQ(player->sysNpcOrderList->lastObject(), order);
    }
}

TEST_F(SystemOrderTest, FixedCountsStillDrawAndPayTheItemRates) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    SystemOrderConfig* row = SystemOrderConfig::generateByAmf(
        amftree::object({{"gid", amftree::integer(50)},
                         {"minType", amftree::integer(2)},
                         {"maxType", amftree::integer(2)},
                         {"items", amftree::text("101:3:3;102:1:1;201:2:2;301:1:1")}}));
    SystemOrder* order = SystemOrder::createSysOrder();
    order->refreshOrder(row);
    // No count draw, two removals, two count draws (fixed counts consume a draw too).
    long long key = 12345;
    // Four steps lead from 12345 to 197535, whichever two kinds are kept.
    for (int i = 0; i < 4; ++i)
        key = (key * 2 + 1) % 10000000;
    EXPECT_EQ(player->randomKey, key);
    EXPECT_EQ(order->leaveTime, 0);  // a cart order without a limit stays
    engine::Dictionary* need = order->getNeedItemDict();
    EXPECT_EQ(need->count(), 2u);
    int exp = 0;
    int gold = 0;
    // The test does not fix which kinds are kept, so the expected pay is summed from the order's
    // own needs, count times item rate.
    for (const auto& [id, value] : *need) {
        ItemConfig* item = GameConfig::getRow<ItemConfig>(std::atoi(id.c_str()));
        int n = static_cast<engine::Integer*>(value)->getValue();
        exp += n * item->curOrderExp();
        gold += n * item->curOrderGold();
    }
    EXPECT_EQ(order->exp, exp);
    EXPECT_EQ(order->gold, gold);
}

TEST_F(SystemOrderTest, RandOrderIdDrawsOnceEvenForOneFittingTemplate) {
    mox::Player* player = bareHost(1);
    player->randomKey = 12345;
    // Farmer lin's templates 1..5: only 1 fits level 1 (2 starts at 3).
    EXPECT_EQ(GameConfig::getRow<NpcConfig>(30001)->randOrderId(), 1);
    EXPECT_EQ(player->randomKey, 24691);
    // At level 0 no template fits: the result is 0 and no draw is spent.
    player->level = 0;
    EXPECT_EQ(GameConfig::getRow<NpcConfig>(30001)->randOrderId(), 0);
    EXPECT_EQ(player->randomKey, 24691);
}

TEST_F(SystemOrderTest, CoolingAndRelease) {
    bareHost(5);
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    SystemOrder* cart = SystemOrder::createSysOrder();
    cart->enterCoolTime();
    EXPECT_EQ(cart->status, SystemOrder::kCooling);
    // coolTime is the moment when cooling ends, not a duration; coolNeedTime gives the seconds
    // left until then.
    EXPECT_EQ(cart->coolTime, static_cast<int>(kNow) + settings->orderCoolSeconds);
    EXPECT_EQ(cart->coolNeedTime(), settings->orderCoolSeconds);

    SystemOrder* visitor = SystemOrder::createNpcOrder();
    visitor->status = SystemOrder::kCooling;
    visitor->coolTime = static_cast<int>(kNow);
    EXPECT_EQ(visitor->coolNeedTime(), 0);
    EXPECT_FALSE(visitor->checkOrderStatus());  // exactly at coolTime it keeps cooling
    EXPECT_EQ(visitor->status, SystemOrder::kCooling);
    visitor->coolTime = static_cast<int>(kNow) - 1;
    EXPECT_TRUE(visitor->checkOrderStatus());

    cart->coolTime = static_cast<int>(kNow) - 1;
    // Asking for the price has a side effect: once the time is over it costs nothing and the cart
    // becomes active, so the status check must follow this call.
    EXPECT_EQ(cart->coolTimeNeedMoney(), 0);
    EXPECT_EQ(cart->status, SystemOrder::kActive);
}

TEST_F(SystemOrderTest, EmptyNeedCanNeverFinish) {
    bareHost(5);
    SystemOrder* order = SystemOrder::createSysOrder();
    // A new order has no needs, and an empty list must not count as fulfilled.
    EXPECT_FALSE(order->checkCanFinish());
    EXPECT_FALSE(order->checkMaterialEnough());
}

TEST_F(SystemOrderTest, CancelLowersFavourAndFlagsAnInactiveOrder) {
    mox::Player* player = bareHost(5);
    SystemOrder* order = SystemOrder::createNpcOrder();
    order->npcId = 30002;
    order->cancelOrder();
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30002"), -1);
    order->status = SystemOrder::kCooling;
    // With 100 seconds left the order is still cooling when it is cancelled, so outOfStep must
    // rise from 0 to 1.
    order->coolTime = static_cast<int>(kNow) + 100;
    order->cancelOrder();
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

}  // namespace
