#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "tests/model/ActionFixture.h"

using amftree::integer;
using amftree::text;

namespace {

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
    void moveBackNpc(int gid) override { calls.push_back("moveBack" + std::to_string(gid)); }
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
