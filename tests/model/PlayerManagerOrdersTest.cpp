#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/CollectDropConfig.h"
#include "model/DropConfig.h"
#include "model/ItemConfig.h"
#include "model/NpcConfig.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "model/SystemOrderConfig.h"
#include "tests/model/ActionFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

// An independent model of the shared draw, for the golden vectors: the value the server draws from a
// key (one step of seed x 214013 + 2531011, bits 16 to 30, remainder over the range), the key then
// becoming key x 2 + 1 modulo 10,000,000; and the weighted pick over it.
struct ServerDraw {
    long long key;

    int next(int a, int b) {
        if (a == b)
            return a;
        std::uint32_t seed = static_cast<std::uint32_t>(key) * 214013u + 2531011u;
        key = (key * 2 + 1) % 10000000;
        return a + static_cast<int>((seed >> 16) & 0x7FFF) % (b - a);
    }
    std::size_t pick(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = next(0, total);
        std::size_t j = 0;
        while (j + 1 < weights.size() && r > weights[j])
            r -= weights[j++];
        return j;
    }
};

// The movers with one visitor figure standing at a point and a cart at home on tile (50, 60) that may
// be driving.
class RecordingMovers : public MoveAbleManagerSeam {
public:
    int npcOrder = 0;
    bool carMoving = false;
    std::vector<std::string> calls;
    bool hasCar() const override { return true; }
    bool isCarMoving() const override { return carMoving; }
    engine::Point getCarInitPosition() const override { return {50, 60}; }
    void showReadyToGoAni() override { calls.push_back("carLeaves"); }
    void showCarCollectEffect() override { calls.push_back("carCollected"); }
    bool hasNpcForSystemOrder(int gid) const override { return gid == npcOrder; }
    engine::Point getNpcPositionBySystemOrderGid(int) const override { return {7, 8}; }
    void moveBackNpc(int gid, int cancelled) override {
        calls.push_back("moveBack" + std::to_string(gid) + (cancelled ? ",cancelled" : ""));
    }
};

// The map's geometry, asked where the cart's load is paid.
class RecordingGeometry : public GameMapUtilSeam {
public:
    mutable std::vector<engine::Rect> asked;
    engine::Point getCenterPosition(const engine::Rect& tileRect) const override {
        asked.push_back(tileRect);
        return {640, 320};
    }
};

class PlayerManagerOrdersTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        movers_ = new RecordingMovers();
        MoveAbleManagerSeam::replaceImplementation(movers_);
        geometry_ = new RecordingGeometry();
        GameMapUtilSeam::replaceImplementation(geometry_);
    }

    // An active order of a type (2 visitor, 4 cart) in the host's matching list.
    SystemOrder* order(mox::Player* player, int type, const std::string& need, int npc = 0) {
        SystemOrder* made =
            SystemOrder::generateByAmf(amftree::object({{"gid", integer(player->nextCurOid())},
                                                        {"cid", integer(1)},
                                                        {"type", integer(type)},
                                                        {"createTime", integer(static_cast<int>(kNow) - 10)},
                                                        {"needItems", text(need)},
                                                        {"npcId", integer(npc)},
                                                        {"exp", integer(30)},
                                                        {"gold", integer(40)},
                                                        {"card", integer(-1)}}));
        auto& list = type == SystemOrder::kVisitor ? player->sysNpcOrderList : player->sysOrderList;
        if (!list)
            list = engine::Array::create();
        list->addObject(made);
        return made;
    }

    static SystemConfig* system() { return GameData::getSystemConfig(); }

    template <typename Row>
    Row* row(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members) {
        return putRow(Row::generateByAmf(object(members)));
    }
    // Items 91301 and 91303 (stored with the others) and a collection drop for an operation: every
    // time, drop table 93 picks one of two of 91301 (weight 1) or two of 91303 (weight 3).
    void collectionDrop(int operation) {
        row<ItemConfig>({{"gid", integer(91301)},
                         {"putType", integer(0)},
                         {"orderGold", integer(7)},
                         {"orderExp", integer(3)}});
        row<ItemConfig>({{"gid", integer(91303)}, {"putType", integer(0)}});
        row<DropConfig>({{"gid", integer(93)},
                         {"items", text("91301:1:1,91303:2:3")},
                         {"type", integer(3)},
                         {"typeNum", integer(1)}});
        row<CollectDropConfig>(
            {{"gid", integer(operation)}, {"dropId", array({integer(93)})}, {"pickNum", integer(1)}});
    }
    static std::size_t count(const engine::RefPtr<engine::Array>& list) { return list ? list->count() : 0; }

    RecordingMovers* movers_ = nullptr;
    RecordingGeometry* geometry_ = nullptr;
};

// Golden redraws on the sample tables: the character pick over favours (ids ascending), the
// template of the character at the level, then the template's draws; the key after every draw.
TEST_F(PlayerManagerOrdersTest, RedrawGoldenVectors) {
    struct Case {
        long long key;
        int npc;
        int cid;
        const char* needItems;
        long long keyAfter;
    };
    for (const Case& c :
         {Case{1, 30001, 2, "103:3;401:1;402:2", 255}, Case{777, 30003, 3, "404:2;104:4;405:1", 99583},
          Case{4242, 30003, 6, "103:3", 135775}}) {
        SCOPED_TRACE(c.key);
        mox::Player* player = bareHost(6);
        player->addNpcFavor(30001, 60);
        player->addNpcFavor(30003, 40);
        player->addNpcFavor(30002, 500);  // a visitor only: never drives the cart
        player->randomKey = c.key;
        SystemOrder* cart = order(player, SystemOrder::kCart, "");
        actions()->refresh(cart, false, false);
        EXPECT_EQ(cart->npcId, c.npc);
        EXPECT_EQ(cart->cid, c.cid);
        EXPECT_EQ(cart->needItems, c.needItems);
        EXPECT_EQ(cart->createTime, static_cast<int>(kNow));
        EXPECT_EQ(player->randomKey, c.keyAfter);
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

TEST_F(PlayerManagerOrdersTest, RedrawWithoutCandidatesCoolsTheOrder) {
    mox::Player* player = bareHost(6);
    player->addNpcFavor(30002, 100);
    SystemOrder* visitor = order(player, SystemOrder::kVisitor, "101:1", 30002);
    SystemOrder* other = order(player, SystemOrder::kVisitor, "101:1", 30002);
    player->randomKey = 5;
    actions()->refresh(other, false, false);  // 30002 already brings the first order
    EXPECT_EQ(other->status, SystemOrder::kCooling);
    EXPECT_EQ(other->createTime, static_cast<int>(kNow) + system()->npcOrderCoolSeconds);
    EXPECT_EQ(player->randomKey, 5);
    EXPECT_EQ(visitor->status, SystemOrder::kActive);
}

TEST_F(PlayerManagerOrdersTest, FirstVisitorAtTheUnlockLevelAndRefillsAfter) {
    mox::Player* player = bareHost(4);  // "npcOrderUnlockLevel" 4, "npcOrderNums" 4:1;8:2
    player->addNpcFavor(30002, 100);
    player->randomKey = 4242;
    actions()->refreshPlayerNPCOrder();
    ASSERT_EQ(count(player->sysNpcOrderList), 1u);
    auto* first = static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0));
    EXPECT_EQ(first->cid, 1);
    EXPECT_EQ(first->npcId, 30002);  // no character 1 in the sample table
    EXPECT_EQ(first->leaveTime, 0);
    EXPECT_EQ(first->needItems, "101:3;102:3");
    EXPECT_EQ(player->randomKey, 271551);

    player->level = 8;  // target 2, but past the unlock level only with the tutorial bit
    actions()->refreshPlayerNPCOrder();
    EXPECT_EQ(count(player->sysNpcOrderList), 1u);
    player->addNpcFavor(30004, 100);
    EXPECT_EQ(actions()->setPlayerTutoAction(1), 1);
    EXPECT_EQ(count(player->sysNpcOrderList), 2u);
    EXPECT_EQ(queued(), std::vector<std::string>{"2007|1"});
}

TEST_F(PlayerManagerOrdersTest, CartSlotsFollowTheLevelUpToNine) {
    mox::Player* player = bareHost(1);  // "orderLimits" 1:3;5:6;10:9
    player->addNpcFavor(30001, 100);
    actions()->refreshPlaceNPCOrder();
    EXPECT_EQ(count(player->sysOrderList), 3u);
    for (int i = 0; i < 6; ++i)
        order(player, SystemOrder::kCart, "101:1");
    player->level = 30;
    system()->orderLimits = "1:3;30:12";
    actions()->refreshPlaceNPCOrder();  // nine already: nothing more
    EXPECT_EQ(count(player->sysOrderList), 9u);
    EXPECT_TRUE(queued().empty());
}

TEST_F(PlayerManagerOrdersTest, CartDeliveryWaitsForTheLoadThenPaysItFirst) {
    system()->carTransTime = 300;
    mox::Player* player = bareHost(10);
    player->addNpcFavor(30001, 100);
    player->addFoods(101, 2);
    SystemOrder* cart = order(player, SystemOrder::kCart, "101:2", 30001);
    player->carInfo = std::to_string(static_cast<long long>(kNow) - 100) + ";10;20;0;0;0";
    EXPECT_EQ(actions()->finishOrder(cart), 2);
    EXPECT_EQ(tips_->tips.size(), 1u);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(player->getFoods(101), 2);

    advance(100);  // 200 s since the departure: two thirds of the trip
    EXPECT_EQ(actions()->finishOrder(cart), 1);
    EXPECT_EQ(player->exp, 10);  // the old load
    EXPECT_EQ(player->gold, 20);
    EXPECT_EQ(player->getFoods(101), 0);
    EXPECT_EQ(player->carInfo, std::to_string(static_cast<long long>(kNow) + 100) + ";30;40;-1;0;0");
    EXPECT_EQ(intIn(player->npcFavor.get(), "30001"), 101);
    EXPECT_EQ(queued(), (std::vector<std::string>{"60004|", "60001|" + std::to_string(cart->gid)}));
    EXPECT_EQ(movers_->calls, (std::vector<std::string>{"carCollected", "carLeaves"}));
    EXPECT_NE(cart->status, SystemOrder::kDelivered);  // redrawn at once
    // Loads are paid at the centre of the 2 x 2 tiles from the cart's home tile.
    ASSERT_FALSE(geometry_->asked.empty());
    EXPECT_EQ(geometry_->asked.back(), engine::Rect(50, 60, 2, 2));

    // A load long gone still waits while the cart drives.
    movers_->carMoving = true;
    player->carInfo = "1;1;1;0";
    player->addFoods(101, 2);
    SystemOrder* next = order(player, SystemOrder::kCart, "101:2", 30001);
    EXPECT_EQ(actions()->finishOrder(next), 2);
    EXPECT_EQ(tips_->tips.size(), 2u);
    EXPECT_EQ(player->carInfo, "1;1;1;0");
}

TEST_F(PlayerManagerOrdersTest, VisitorDeliveryPaysAtTheFigure) {
    mox::Player* player = bareHost(10);
    player->addNpcFavor(30002, 100);
    player->addFoods(101, 3);
    SystemOrder* visitor = order(player, SystemOrder::kVisitor, "101:3", 30002);
    SystemOrder* missing = order(player, SystemOrder::kVisitor, "102:1", 30002);
    EXPECT_EQ(actions()->finishOrder(missing), 3);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
    movers_->npcOrder = visitor->gid;
    EXPECT_EQ(actions()->finishOrder(visitor), 1);
    EXPECT_EQ(player->getFoods(101), 0);
    EXPECT_EQ(player->exp, 30);
    EXPECT_EQ(player->gold, 40);
    EXPECT_EQ(player->getPlayerOptTimes(4, 0), 1);
    EXPECT_EQ(movers_->calls, std::vector<std::string>{"moveBack" + std::to_string(visitor->gid)});
    EXPECT_EQ(queued(), std::vector<std::string>{"60001|" + std::to_string(visitor->gid)});
}

TEST_F(PlayerManagerOrdersTest, RefusalCoolsTheOrderUnlessACartRanOut) {
    struct Case {
        int type;
        int expired;
        bool cooling;
    };
    for (const Case& c : {Case{SystemOrder::kCart, 0, true}, Case{SystemOrder::kCart, 1, false},
                          Case{SystemOrder::kVisitor, 0, true}}) {
        SCOPED_TRACE(c.type * 10 + c.expired);
        mox::Player* player = bareHost(6);
        player->addNpcFavor(30001, 100);
        player->addNpcFavor(30003, 100);
        SystemOrder* made = order(player, c.type, "101:1", 30003);
        freshQueue(false);
        int posted = 0;
        engine::NotificationCenter::getInstance()->addObserver(
            this, [&posted](engine::Ref*) { ++posted; }, "SYSTEM_NPC_ORDER_CANCEL", nullptr);
        EXPECT_EQ(actions()->cancelOrder(made, c.expired), 1);
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        EXPECT_EQ(made->status == SystemOrder::kCooling, c.cooling);
        EXPECT_EQ(queued(), std::vector<std::string>{"60002|" + std::to_string(made->gid) + "," +
                                                     std::to_string(c.expired)});
        EXPECT_EQ(posted, c.type == SystemOrder::kVisitor ? 1 : 0);
        // A refused visitor leaves at once, without the delivery's clip.
        const std::string leaves = "moveBack" + std::to_string(made->gid) + ",cancelled";
        EXPECT_EQ(!movers_->calls.empty() && movers_->calls.back() == leaves,
                  c.type == SystemOrder::kVisitor);
        EXPECT_EQ(intIn(player->npcFavor.get(), "30003"), 99);
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

TEST_F(PlayerManagerOrdersTest, SpeedingUpTheCartCoolDown) {
    mox::Player* player = bareHost(6);  // "orderSpeedCancelTime" 120: 250 s cost 3
    player->addNpcFavor(30001, 100);
    SystemOrder* cart = order(player, SystemOrder::kCart, "101:1", 30001);
    EXPECT_EQ(actions()->speedOrderCool(cart), 2);  // not cooling
    EXPECT_EQ(dialogs_->outOfStep, 1);
    cart->status = SystemOrder::kCooling;
    cart->coolTime = static_cast<int>(kNow) + 250;
    player->money = 2;
    EXPECT_EQ(actions()->speedOrderCool(cart), 3);
    EXPECT_TRUE(queued().empty());
    player->money = 3;
    EXPECT_EQ(actions()->speedOrderCool(cart), 1);
    EXPECT_EQ(player->money, 0);
    EXPECT_EQ(cart->status, SystemOrder::kActive);
    EXPECT_EQ(cart->needItems, "101:1");  // goods kept: no redraw
    EXPECT_EQ(queued(), std::vector<std::string>{"60003|" + std::to_string(cart->gid)});
}

// Level 3 to 4 on the sample tables: reward row 4, characters 30001 and 30002 met, three cart orders
// ("orderLimits" 1:3) drawn before the first visitor (unlock level 4), no wheel before level 6.
TEST_F(PlayerManagerOrdersTest, LevelUpRefillsCartThenVisitorsInDrawOrder) {
    mox::Player* player = bareHost(3);
    player->randomKey = 9001;
    player->exp = 270;
    GameData::getInstance()->setHostPlayer(player);
    ASSERT_EQ(player->level, 4);
    EXPECT_EQ(player->gold, 200);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30001"), 100);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30002"), 100);
    EXPECT_FALSE(player->npcFavor->hasKey("30003"));
    struct Drawn {
        int npc, cid;
        const char* needItems;
    };
    const std::vector<Drawn> carts = {
        {30001, 1, "201:1"}, {30001, 2, "402:1;201:3"}, {30001, 2, "103:3;401:1;402:1"}};
    ASSERT_EQ(count(player->sysOrderList), carts.size());
    for (std::size_t i = 0; i < carts.size(); ++i) {
        auto* cart = static_cast<SystemOrder*>(player->sysOrderList->objectAtIndex(i));
        EXPECT_EQ(cart->npcId, carts[i].npc) << i;
        EXPECT_EQ(cart->cid, carts[i].cid) << i;
        EXPECT_EQ(cart->needItems, carts[i].needItems) << i;
    }
    ASSERT_EQ(count(player->sysNpcOrderList), 1u);
    auto* visitor = static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0));
    EXPECT_EQ(visitor->npcId, 30002);
    EXPECT_EQ(visitor->cid, 1);
    EXPECT_EQ(visitor->needItems, "101:3;301:1");
    EXPECT_EQ(player->randomKey, 7987455);
    EXPECT_FALSE(player->myTurntable);
    EXPECT_TRUE(queued().empty());

    player->exp = 440 + 650;  // levels 5 and 6, one per publish; the wheel comes with 6
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_FALSE(player->myTurntable);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 6);
    EXPECT_TRUE(player->myTurntable);
}

}  // namespace

namespace {

// Visitors of the test's own: 990, 91001, 91002 and 91004 bring visitor orders; 91002 brings
// template 92 (two goods, two count draws), the others template 91 (one good, one count draw).
class PlayerManagerRedrawTest : public PlayerManagerOrdersTest {
protected:
    void SetUp() override {
        PlayerManagerOrdersTest::SetUp();
        collectionDrop(91);  // the item rows; operation 91 is never counted
        for (int id : {990, 91001, 91004})
            row<NpcConfig>({{"gid", integer(id)}, {"type", integer(2)}, {"orderIds", text("91")}});
        row<NpcConfig>({{"gid", integer(91002)}, {"type", integer(2)}, {"orderIds", text("92")}});
        row<SystemOrderConfig>({{"gid", integer(91)},
                                {"maxLevel", integer(99)},
                                {"minType", integer(1)},
                                {"maxType", integer(1)},
                                {"items", text("91301:2:2")}});
        row<SystemOrderConfig>({{"gid", integer(92)},
                                {"maxLevel", integer(99)},
                                {"minType", integer(2)},
                                {"maxType", integer(2)},
                                {"items", text("91301:1:1;91303:1:1")}});
    }
};

// A refused visitor keeps its character through the redraw, so neither it nor the character of
// another visitor order can bring the new one. Favours are inserted out of order and 990 sorts
// before 91004 only as a number. Key 1 draws 41: over 990:30 and 91004:40 the pick is 91004; had the
// refused 91002 (favour 49) stayed a candidate, it would have been picked with template 92 and one
// more draw.
TEST_F(PlayerManagerRedrawTest, RefusedVisitorIsNoCandidateOfItsOwnRedraw) {
    mox::Player* player = bareHost(10);
    player->addNpcFavor(91002, 50);
    player->addNpcFavor(91004, 40);
    player->addNpcFavor(91001, 20);
    player->addNpcFavor(990, 30);
    SystemOrder* refused = order(player, SystemOrder::kVisitor, "91301:1", 91002);
    order(player, SystemOrder::kVisitor, "91301:1", 91001);
    player->randomKey = 1;

    ServerDraw server{1};
    std::size_t picked = server.pick({30, 40});  // 990, 91004
    server.next(0, 1);                           // the template of the one the character brings
    server.next(2, 3);                           // its count
    ASSERT_EQ(picked, 1u);
    ASSERT_EQ(server.key, 15);
    ServerDraw otherReading{1};
    ASSERT_EQ(otherReading.pick({30, 49, 40}), 1u);  // 91002

    EXPECT_EQ(actions()->cancelOrder(refused, 0), 1);
    EXPECT_EQ(refused->npcId, 91004);
    EXPECT_EQ(refused->cid, 91);
    EXPECT_EQ(refused->needItems, "91301:2");
    EXPECT_EQ(refused->exp, 6);
    EXPECT_EQ(refused->gold, 14);
    EXPECT_EQ(player->randomKey, server.key);
    EXPECT_EQ(refused->status, SystemOrder::kCooling);
    EXPECT_EQ(intIn(player->npcFavor.get(), "91002"), 49);
    EXPECT_EQ(queued(), std::vector<std::string>{"60002|" + std::to_string(refused->gid) + ",0"});
}

// A delivery clears the character first: the one who brought the order may bring the next.
TEST_F(PlayerManagerRedrawTest, DeliveredVisitorMayBringTheNextOrder) {
    mox::Player* player = bareHost(10);
    player->addNpcFavor(91004, 40);
    player->addOthers(91301, 1);
    SystemOrder* delivered = order(player, SystemOrder::kVisitor, "91301:1", 91004);
    player->randomKey = 1;
    EXPECT_EQ(actions()->finishOrder(delivered), 1);
    EXPECT_EQ(delivered->npcId, 91004);
    EXPECT_EQ(intIn(player->npcFavor.get(), "91004"), 41);
    EXPECT_EQ(delivered->status, SystemOrder::kActive);
}

// "50;;30;20": the empty piece weighs 0 and keeps its place, so a draw of 51 (key 4) walks past it to
// the third weight, card item 6.
TEST_F(PlayerManagerOrdersTest, CardWeightsKeepTheirPlaces) {
    struct Case {
        const char* rates;
        long long key;
        int card;
    };
    for (const Case& c : {Case{"50;;30;20", 4, 6}, Case{"50;x;30;20", 4, 6}, Case{"50;30;20", 4, 5},
                          Case{"50abc;30;20", 4, 5}, Case{"", 4, 0}}) {
        SCOPED_TRACE(c.rates);
        mox::Player* player = bareHost(10);
        system()->cardRates = c.rates;
        player->randomKey = c.key;
        ServerDraw server{c.key};
        if (*c.rates != '\0')
            server.next(0, 100);
        actions()->showGetItems(0, 0, -1, {1, 2});
        for (int card = 4; card <= 7; ++card)
            EXPECT_EQ(player->getItems(card), card == c.card ? 1 : 0) << card;
        EXPECT_EQ(player->randomKey, server.key);
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

// A load's fields are read by their leading integers, as the server writes them.
TEST_F(PlayerManagerOrdersTest, CartLoadFieldsAreLeadingIntegers) {
    mox::Player* player = bareHost(10);
    player->carInfo = "1000;50xp;80 ;0;5.9;8";
    EXPECT_EQ(actions()->collectCarItems({1, 2}), 1);
    EXPECT_EQ(player->exp, 55);
    EXPECT_EQ(player->gold, 88);
}

// Collection drops of the cart (operation 3) and of a visitor's delivery (4) are granted and fly in
// where the load or the visitor is: the cart's card is drawn first, then the drop.
TEST_F(PlayerManagerOrdersTest, CollectionDropsOfCartAndVisitorArePaid) {
    RecordingFlyIns* flyIns = recordFlyIns();
    collectionDrop(3);
    collectionDrop(4);
    system()->cardRates = "50;;30;20";

    mox::Player* player = bareHost(10);
    player->carInfo = "1000;50;80;-1;0;0";
    player->randomKey = 4;
    ServerDraw server{4};
    std::size_t card = server.pick({50, 0, 30, 20});
    std::size_t drop = server.pick({1, 3});
    ASSERT_EQ(card, 2u);
    ASSERT_EQ(drop, 0u);
    EXPECT_EQ(actions()->collectCarItems({50, 60}), 1);
    EXPECT_EQ(player->getItems(6), 1);
    EXPECT_EQ(player->getItems(91301), 1);
    EXPECT_EQ(player->randomKey, server.key);
    EXPECT_EQ(player->randomKey, 19);
    ASSERT_FALSE(flyIns->gains.empty());
    EXPECT_EQ(flyIns->gains.back(), (RecordingFlyIns::FlyIn{91301, 1, {50, 60}}));

    flyIns->gains.clear();
    player->addOthers(91301, 1);
    SystemOrder* visitor = order(player, SystemOrder::kVisitor, "91301:1");
    movers_->npcOrder = visitor->gid;
    player->randomKey = 5;
    server = ServerDraw{5};
    ASSERT_EQ(server.pick({1, 3}), 1u);
    EXPECT_EQ(actions()->finishOrder(visitor), 1);  // no favours: the redraw draws nothing
    EXPECT_EQ(player->getItems(91303), 2);
    EXPECT_EQ(player->randomKey, server.key);
    EXPECT_EQ(player->randomKey, 11);
    ASSERT_FALSE(flyIns->gains.empty());
    EXPECT_EQ(flyIns->gains.back(), (RecordingFlyIns::FlyIn{91303, 2, {7, 8}}));
}

// A running bonus event of family 0 adds to the cart's load, of family 1 to a visitor's pay; each
// family leaves the other kind of order alone. Factor 150 %: half of the order's 30 experience and
// 40 gold again.
TEST_F(PlayerManagerOrdersTest, DeliveryWithAnEventBonus) {
    struct Case {
        int family;
        int type;
        int bonusExp, bonusGold;
    };
    for (const Case& c : {Case{0, SystemOrder::kCart, 15, 20}, Case{1, SystemOrder::kCart, 0, 0},
                          Case{1, SystemOrder::kVisitor, 15, 20}, Case{0, SystemOrder::kVisitor, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.family) + " " + std::to_string(c.type));
        row<SystemActivityConfig>({{"gid", integer(95)},
                                   {"type", integer(1)},
                                   {"personalType", integer(c.family)},
                                   {"personalAddType", integer(3)},
                                   {"addFactor", integer(150)}});
        mox::Player* player = bareHost(10);
        player->curActivity = SystemActivity::generateByAmf(object({{"cid", integer(95)}}));
        player->addFoods(101, 1);
        SystemOrder* made = order(player, c.type, "101:1");
        movers_->npcOrder = made->gid;
        EXPECT_EQ(actions()->finishOrder(made), 1);
        if (c.type == SystemOrder::kCart) {
            EXPECT_EQ(player->carInfo, std::to_string(static_cast<long long>(kNow)) + ";30;40;-1;" +
                                           std::to_string(c.bonusExp) + ";" + std::to_string(c.bonusGold));
        } else {
            EXPECT_EQ(player->exp, 30 + c.bonusExp);
            EXPECT_EQ(player->gold, 40 + c.bonusGold);
        }
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

}  // namespace
