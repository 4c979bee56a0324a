/*
 * Runs the roadside shop's actions on sample farms and compares the result code, the queued
 * command text, the changed model, the out-of-step reports, the windows asked for and the slot
 * posts. The host's own actions are rows of a table that one loop plays back; purchases have a
 * second table, since they need a visited farm beside the host's. SetUp installs recording windows
 * and a new manager and starts observing the slot post. Each round then loads its farm, applies
 * the row's setup and clears the recordings, in that order, so that only the action under test is
 * counted.
 */
#include "views/economy/PlayerOrderManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/PlayerRecord.h"
#include "tests/model/ActionFixture.h"

namespace {

// The fixture's clock as an int, so that the rows can write times as offsets from it, such as kNow
// - 100.
const int kNow = static_cast<int>(PlayerFixture::kNow);

// Writes the gold window into the same calls list that the other windows use, so that a row
// compares one list and also notices a window it did not expect.
class OrderWindows : public ActionWindows {
public:
    void showBuyGoldWindows() override { calls.push_back("buyGold"); }
};

// The sample farm "rich" as the host: 4 bought slots and 1 for its 2 friends (capacity 5), a list of
// 3 slots (1 wheat on sale, 2 sold for 40 gold, 3 empty), 340 premium money, 12 corn, the advert free
// (its last one 1000 s ago, a 300 s cool-down at 60 s a premium money). The shop's prices: a slot 10,
// a withdrawal 1; the newspaper: a free request every 120 s, 1 premium money per 60 s early, at most 3.
struct OrderCase {
    const char* name;
    // Runs before the recordings are cleared, so whatever it queues or posts does not count
    // against the row.
    std::function<void(mox::Player&)> setup;
    std::function<int(PlayerOrderManager&)> call;
    // 1 when the command is queued, 2 when the action is refused, 3 when something is short and a
    // window for it opens instead.
    int result;
    std::vector<std::string> commands;  // the texts queued
    std::function<void(const mox::Player&)> check;
    // This field and the next two have defaults, so a row can stop after its check. A row that
    // needs a later one has to spell out those before it.
    int outOfStep = 0;
    std::vector<std::string> windows = {};
    int slotPosts = 0;  // "PLAYER_ORDER_CHANGE"
};

// Takes the slot's number and not its place in the list. The result is dereferenced without a null
// test, so n must be a slot that exists: 1 to 3 on the sample farm, while 4 has no record.
PlayerOrder& slot(const mox::Player& p, int n) {
    return *p.getOrderByIndex(n);
}

// The rows are used after this function has returned, so advertWait and money hand out setups that
// hold their number by value.
std::vector<OrderCase> orderCases() {
    auto none = [](mox::Player&) {};
    // The check for refused actions: the premium money, the corn and the state of the three slots
    // must be as loaded.
    auto unchanged = [](const mox::Player& p) {
        EXPECT_EQ(p.money, 340);
        EXPECT_EQ(p.getItems(102), 12);
        EXPECT_EQ(slot(p, 1).status, PlayerOrder::kOnSale);
        EXPECT_EQ(slot(p, 2).status, PlayerOrder::kSold);
        EXPECT_EQ(slot(p, 3).status, PlayerOrder::kEmpty);
    };
    auto advertWait = [](int seconds) {
        // Leaves exactly the given number of seconds of the 300 s cool-down. advertWait(1) puts
        // the last advert 299 s back, so one second is missing; advertWait(200) puts it 100 s
        // back.
        return [seconds](mox::Player& p) { p.orderInfo->lastAdTime = kNow - 300 + seconds; };
    };
    // The amounts used lie just under a price: 0 against the withdrawal's 1, and 9 against the
    // slot's 10.
    auto money = [](int n) { return [n](mox::Player& p) { p.money = n; }; };
    // Limits are tried from both sides. Of the 12 corn, 12 can be listed and 13 cannot. Slot 6 is
    // beyond the capacity of 5, while slot 4 is within it but has no record in the list, and each
    // is refused for its own reason.
    return {
        {"listWithAdvert",
         none,
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 6, 42, 1, 3); },
         1,
         {"90000|102,6,42,1,3"},
         [](const mox::Player& p) {
             const PlayerOrder& s = slot(p, 3);
             // The goods leave the storage when they are listed, not when they are sold: 12 - 6 =
             // 6.
             EXPECT_EQ(p.getItems(102), 6);
             EXPECT_EQ(s.status, PlayerOrder::kOnSale);
             EXPECT_EQ(s.itemId, 102);
             EXPECT_EQ(s.itemNum, 6);
             EXPECT_EQ(s.gold, 42);
             EXPECT_EQ(s.ad, 1);
             EXPECT_EQ(s.createTime, kNow);
             EXPECT_EQ(p.orderInfo->lastAdTime, kNow);
             EXPECT_EQ(p.orderInfo->adNums, 4);
             // The advert was used at kNow, so the whole cool-down of 300 s lies ahead again.
             EXPECT_EQ(p.orderInfo->nextFreeAdRetainTime(), 300);
             EXPECT_EQ(p.getPlayerOptTimes(7, 0), 1);
         },
         0,
         {},
         1},
        {"listWithoutAdvertDuringTheWait",
         advertWait(1),
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 12, 84, 0, 3); },
         1,
         {"90000|102,12,84,0,3"},
         [](const mox::Player& p) {
             // The whole stock may be listed, 12 - 12 = 0. The running advert wait does not matter
             // here, because the listing asks for no advert.
             EXPECT_EQ(p.getItems(102), 0);
             EXPECT_EQ(slot(p, 3).ad, 0);
             // Still 3, where the row with an advert ends at 4: a listing without one does not
             // touch the advert count.
             EXPECT_EQ(p.orderInfo->adNums, 3);
         },
         0,
         {},
         1},
        {"listAdvertDuringTheWait",
         advertWait(1),
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 6, 42, 1, 3); },
         2,
         {},
         unchanged,
         1},
        {"listBeyondTheCapacity",
         none,
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 6, 42, 0, 6); },
         2,
         {},
         unchanged,
         1},
        {"listInAMissingSlot",
         none,
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 6, 42, 0, 4); },
         2,
         {},
         unchanged,
         1},
        {"listMoreThanHeld",
         none,
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 13, 42, 0, 3); },
         2,
         {},
         unchanged,
         1},
        {"listAnItemWithoutARow",
         [](mox::Player& p) { p.addItems(1, 5, false); },
         [](PlayerOrderManager& m) { return m.addOrderAction(1, 5, 42, 0, 3); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(slot(p, 3).status, PlayerOrder::kEmpty); },
         1},
        {"listInABusySlot",
         none,
         [](PlayerOrderManager& m) { return m.addOrderAction(102, 6, 42, 0, 1); },
         2,
         {},
         unchanged,
         1},
        {"advertise",
         [](mox::Player& p) { slot(p, 1).ad = 0; },
         [](PlayerOrderManager& m) { return m.addAdToOrderAction(1); },
         1,
         {"90001|1"},
         [](const mox::Player& p) {
             EXPECT_EQ(slot(p, 1).ad, 1);
             EXPECT_EQ(p.orderInfo->lastAdTime, kNow);
             EXPECT_EQ(p.getPlayerOptTimes(7, 0), 1);
         },
         0,
         {},
         1},
        {"advertiseDuringTheWait",
         advertWait(1),
         [](PlayerOrderManager& m) { return m.addAdToOrderAction(1); },
         2,
         {},
         unchanged,
         1},
        {"advertiseASoldSlot",
         none,
         [](PlayerOrderManager& m) { return m.addAdToOrderAction(2); },
         2,
         {},
         unchanged,
         1},
        {"withdraw",
         none,
         [](PlayerOrderManager& m) { return m.deleteOrderAction(1); },
         1,
         {"90002|1"},
         [](const mox::Player& p) {
             // The withdrawal costs 1 premium money: 340 - 1 = 339.
             EXPECT_EQ(p.money, 339);
             EXPECT_EQ(slot(p, 1).status, PlayerOrder::kEmpty);
             EXPECT_EQ(slot(p, 1).itemId, 0);
             EXPECT_EQ(p.getItems(101), 30);  // the goods are not put back
         },
         0,
         {},
         1},
        {"withdrawShort",
         money(0),
         [](PlayerOrderManager& m) { return m.deleteOrderAction(1); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(slot(p, 1).status, PlayerOrder::kOnSale); },
         0,
         {"buyMoney"}},
        {"withdrawASoldSlot",
         none,
         [](PlayerOrderManager& m) { return m.deleteOrderAction(2); },
         2,
         {},
         unchanged,
         1},
        {"collect",
         none,
         [](PlayerOrderManager& m) { return m.collectOrderAction(2); },
         1,
         {"90005|2"},
         [](const mox::Player& p) {
             // The 40 gold of slot 2 on top of the farm's 25000. The slot is emptied in the same
             // step, so it cannot be collected twice.
             EXPECT_EQ(p.gold, 25040);
             EXPECT_EQ(slot(p, 2).status, PlayerOrder::kEmpty);
             EXPECT_EQ(p.orderInfo->orderSellGold, 940);
             EXPECT_EQ(p.orderInfo->orderSellNum, 9);
             EXPECT_EQ(p.getPlayerOptTimes(5, 0), 1);
             EXPECT_EQ(p.getPlayerOptTimes(5, 40), 1);
         },
         0,
         {},
         1},
        {"collectASlotOnSale",
         none,
         [](PlayerOrderManager& m) { return m.collectOrderAction(1); },
         2,
         {},
         unchanged,
         1},
        {"collectAMissingSlot",
         none,
         [](PlayerOrderManager& m) { return m.collectOrderAction(4); },
         2,
         {},
         unchanged,
         1},
        {"buySlot",
         none,
         [](PlayerOrderManager& m) { return m.extOrderCapacityAction(); },
         1,
         {"90006|"},
         [](const mox::Player& p) {
             EXPECT_EQ(p.money, 330);
             // Counts the bought slots only, 4 + 1 = 5. The slot for the friends is added on top
             // when the full capacity is worked out.
             EXPECT_EQ(p.orderInfo->maxCapacity, 5);
             ASSERT_EQ(p.playerOrderList->count(), 4u);
             // The new slot goes to the end of the list, at index 3, although its number is 6. A
             // slot's number and its place in the list can therefore differ, and lookups have to
             // go by position.
             auto* added = static_cast<PlayerOrder*>(p.playerOrderList->objectAtIndex(3));
             EXPECT_EQ(added->position, 6);  // the new capacity: 5 bought and 1 for the friends
             EXPECT_EQ(added->status, PlayerOrder::kEmpty);
             EXPECT_EQ(added->ownName, "farmer-rich");
         }},
        {"buySlotWithoutAList",
         [](mox::Player& p) { p.playerOrderList = nullptr; },
         [](PlayerOrderManager& m) { return m.extOrderCapacityAction(); },
         1,
         {"90006|"},
         [](const mox::Player& p) {
             // The action makes the missing list itself and puts the new slot in it. The assertion
             // stops here on null, because the next line reads through the pointer.
             ASSERT_TRUE(p.playerOrderList);
             EXPECT_EQ(p.playerOrderList->count(), 1u);
         }},
        {"buySlotShort",
         money(9),
         [](PlayerOrderManager& m) { return m.extOrderCapacityAction(); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.orderInfo->maxCapacity, 4); },
         0,
         {"buyMoney"}},
        {"payTheAdvertWait",
         advertWait(200),
         [](PlayerOrderManager& m) { return m.speedUpOrderAdCoolTimeAction(); },
         1,
         {"90007|"},
         [](const mox::Player& p) {
             EXPECT_EQ(p.money, 336);  // ceil(200 / 60)
             // Paying sets the last advert's time to 0 and not to the present, since the present
             // would start a new wait of 300 s.
             EXPECT_EQ(p.orderInfo->lastAdTime, 0);
             EXPECT_EQ(p.orderInfo->nextFreeAdRetainTime(), 0);
         }},
        {"payAnAdvertWaitThatIsOver",
         none,
         [](PlayerOrderManager& m) { return m.speedUpOrderAdCoolTimeAction(); },
         1,
         {"90007|"},
         [](const mox::Player& p) {
             // With no time left the price is 0, yet the command is still queued and the time is
             // still set to 0.
             EXPECT_EQ(p.money, 340);
             EXPECT_EQ(p.orderInfo->lastAdTime, 0);
         }},
        {"payTheAdvertWaitShort",
         [](mox::Player& p) {
             // One short: 100 s after the last advert 200 s remain, which cost ceil(200 / 60) = 4.
             p.money = 3;
             p.orderInfo->lastAdTime = kNow - 100;
         },
         [](PlayerOrderManager& m) { return m.speedUpOrderAdCoolTimeAction(); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.orderInfo->lastAdTime, kNow - 100); },
         0,
         {"buyMoney"}},
        {"freeNewspaper",
         none,
         [](PlayerOrderManager& m) { return m.requireOrderListInAdAction(false); },
         1,
         {"90003|0"},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 340); }},
        {"paidNewspaper",
         [](mox::Player& p) { p.orderInfo->lastReqOrderTime = kNow - 20; },
         [](PlayerOrderManager& m) { return m.requireOrderListInAdAction(true); },
         1,
         {"90003|1"},
         [](const mox::Player& p) {
             // A free request comes every 120 s and the last was 20 s ago, so 100 s are bought off
             // for 2 premium money: 340 - 2 = 338.
             EXPECT_EQ(p.money, 338);                              // ceil(100 / 60)
             EXPECT_EQ(p.orderInfo->lastReqOrderTime, kNow - 20);  // set by the reply
         }},
        {"paidNewspaperShort",
         [](mox::Player& p) {
             p.money = 0;
             p.orderInfo->lastReqOrderTime = kNow - 20;
         },
         [](PlayerOrderManager& m) { return m.requireOrderListInAdAction(true); },
         3,
         {},
         [](const mox::Player&) {},
         0,
         {"buyMoney"}},
    };
}

class PlayerOrderManagerTest : public ActionFixture {
protected:
    // The base class goes first, and its windows are then replaced by the ones that also record
    // the gold window. The observer captures this, so TearDown has to remove it.
    void SetUp() override {
        ActionFixture::SetUp();
        windows_ = new OrderWindows();
        WindowManagerSeam::replaceImplementation(windows_);
        PlayerOrderManager::replaceInstance(new PlayerOrderManager());
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref* object) { posted_.push_back(object); }, "PLAYER_ORDER_CHANGE", nullptr);
    }
    // Undoes SetUp in reverse: the observer goes first, so that no later post can reach the
    // fixture, and the base class comes last.
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        PlayerOrderManager::Destory();
        ActionFixture::TearDown();
    }

    // Clears the recordings only and leaves the farm alone, which is why it can run after a row's
    // setup.
    void reset() {
        freshQueue(true);
        windows_->calls.clear();
        dialogs_->outOfStep = 0;
        posted_.clear();
    }

    // The friend's farm on screen, visited.
    mox::Player* visit(const std::string& name) {
        // The returned farm is the very one the manager will look at, so a setup can change a
        // listing through this pointer.
        mox::Player* visited = mox::Player::generateByAmf(sampleRecord(name), nullptr);
        GameData::getInstance()->setVisitedPlayer(visited);
        return visited;
    }

    static PlayerOrderManager& orders() { return *PlayerOrderManager::getInstance(); }

    // Plain pointers that keep nothing alive. They may be read only while the round's farm is
    // still loaded.
    std::vector<engine::Ref*> posted_;
};

TEST_F(PlayerOrderManagerTest, EveryActionChecksChangesAndQueuesItsCommand) {
    for (const OrderCase& c : orderCases()) {
        SCOPED_TRACE(c.name);
        // The farm is loaded anew for each row, so no row depends on what an earlier one changed.
        mox::Player* player = host("rich");
        c.setup(*player);
        reset();
        EXPECT_EQ(c.call(orders()), c.result);
        EXPECT_EQ(queued(), c.commands);
        c.check(*player);
        EXPECT_EQ(dialogs_->outOfStep, c.outOfStep);
        EXPECT_EQ(windows_->calls, c.windows);
        EXPECT_EQ(static_cast<int>(posted_.size()), c.slotPosts);
        // Only a completed action has a slot to compare. The post must carry the record in the
        // farm's own list, so the pointers are compared and not the contents.
        if (c.slotPosts > 0 && c.result == 1) {
            auto* order = static_cast<PlayerOrder*>(posted_.front());
            EXPECT_EQ(order, player->getOrderByIndex(order->position));  // the slot itself
        }
        // The host is let go before the pool is drained, so that the round's objects do not pile
        // up over the table.
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

// Buying checks the listing on screen and sends the owner as the server named it; the goods and the
// gold move only with the reply.
TEST_F(PlayerOrderManagerTest, BuyingFromAVisitedShopSendsOnlyWhatTheHostCanTake) {
    struct Case {
        const char* name;
        std::function<void(mox::Player& host, mox::Player& visited)> setup;
        int slot;
        std::string owner;
        int result;
        std::vector<std::string> commands;
        int outOfStep;
        std::vector<std::string> windows;
    };
    auto none = [](mox::Player&, mox::Player&) {};
    // Slot 1 of friend-a costs 30 gold, so 29 is one short. Only the wrong owner is reported as
    // out of step; the other refusals stay quiet. The owner's name is joined to the slot by a
    // comma in the command, as in "1,friend-a", so a name with a comma in it is refused.
    const std::vector<Case> cases = {
        {"onSale", none, 1, "friend-a", 1, {"90004|1,friend-a"}, 0, {}},
        {"anotherOwner", none, 1, "friend-b", 2, {}, 1, {}},
        {"sold",
         [](mox::Player&, mox::Player& v) { v.getOrderByIndex(1)->status = 2; },
         1,
         "friend-a",
         2,
         {},
         0,
         {}},
        {"missing", none, 9, "friend-a", 2, {}, 0, {}},
        {"itemWithoutARow",
         [](mox::Player&, mox::Player& v) { v.getOrderByIndex(1)->itemId = 3; },
         1,
         "friend-a",
         2,
         {},
         0,
         {}},
        {"shortOfGold",
         [](mox::Player& h, mox::Player&) { h.gold = 29; },
         1,
         "friend-a",
         3,
         {},
         0,
         {"buyGold"}},
        {"shortOfStorage",
         [](mox::Player&, mox::Player& v) { v.getOrderByIndex(1)->itemNum = 100000; },
         1,
         "friend-a",
         3,
         {},
         0,
         {"capacity1"}},
        {"ownerWithASeparator",
         [](mox::Player&, mox::Player& v) { v.name = "friend,a"; },
         1,
         "friend,a",
         2,
         {},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mox::Player* player = host("rich");
        mox::Player* visited = visit("friend-a");
        c.setup(*player, *visited);
        reset();
        EXPECT_EQ(orders().buyOrderAction(c.slot, c.owner), c.result);
        EXPECT_EQ(queued(), c.commands);
        EXPECT_EQ(dialogs_->outOfStep, c.outOfStep);
        EXPECT_EQ(windows_->calls, c.windows);
        // The name is a char pointer, so it is made a string to compare the text. The 29 is what
        // that row's setup put there; the row that succeeds still shows 25000.
        EXPECT_EQ(player->gold, c.name == std::string("shortOfGold") ? 29 : 25000);
        EXPECT_EQ(player->getItems(101), 30);
        EXPECT_TRUE(posted_.empty());
        // Both farms are dropped, the visited one too, or the next row would start with it on
        // screen.
        GameData::getInstance()->setVisitedPlayer(nullptr);
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

}  // namespace
