// The visitors on the sample farms, with the sample stage1Seconds = stage2Seconds = 10: in along row
// 80 from column 40 to column 59, up column 59 to the plaza (columns 58-61, rows 57-59), out by
// column 62, row 79 and off the map at column 103.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/MoversFixture.h"

namespace {

using movers_test::MoversFixture;

class MoveAbleSpriteNpcTest : public MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});  // no wild animals
    }

    SystemOrder* visitorOrder(std::size_t i) const {
        return dynamic_cast<SystemOrder*>(host_->sysNpcOrderList->objectAtIndex(i));
    }
    // Takes every visitor off the map, as a farm load does.
    void clearVisitors() {
        for (MoveAbleSprite* npc : figures(MoveAbleSprite::kNpc)) {
            engine::RefPtr<MoveAbleSprite> kept(npc);
            movers()->removeMoveAnimal(npc);
            npc->removeFromParent();
        }
    }
    double now() const { return GameData::getInstance()->secondNow(); }
    static std::string clipOf(const MoveAbleSprite* npc) {
        return npc && npc->getClip() ? npc->getClip()->getName() : "";
    }
    // Frames until the visitor stands on the plaza (bounded).
    void untilStanding(MoveAbleSprite* npc, double seconds = 60) {
        for (int i = 0; i < seconds * 30 && npc->getClipIndex() == MoveAbleSprite::kArriving; ++i)
            stepFrames(1);
    }
    engine::Point screenOf(MoveAbleSprite* npc) const {
        const engine::Size size = npc->getContentSize();
        return GameMapUtil::mapPositionToScreenPosition(npc->getPosition() +
                                                        engine::Point(size.width / 2, size.height / 2));
    }
};

void expectNear(const engine::Point& a, const engine::Point& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(MoveAbleSpriteNpcTest, DueVisitorsComeOneAfterAnotherAndALateOneStandsAtOnce) {
    loadTicking("rich");
    clearVisitors();
    SystemOrder* first = visitorOrder(0);
    SystemOrder* second = visitorOrder(1);
    SystemOrder* late = visitorOrder(2);
    const int due = static_cast<int>(now()) + 12;
    for (SystemOrder* order : {first, second}) {
        order->createTime = due;
        order->arrivalTime = 0;
    }
    late->createTime = static_cast<int>(now()) - 30;
    late->arrivalTime = 0;
    stepFrames(1);
    // The late one spawns at once, within the pace of the farm load's spawns, and stands.
    MoveAbleSprite* lateNpc = movers()->getNpcSpBySystemOrderGid(late->gid);
    ASSERT_NE(lateNpc, nullptr);
    EXPECT_EQ(late->arrivalTime, late->createTime);
    stepFrames(1);
    EXPECT_EQ(lateNpc->getClipIndex(), MoveAbleSprite::kStanding);
    EXPECT_EQ(movers()->getNpcSpBySystemOrderGid(first->gid), nullptr);

    // Both due orders come in the same tick, 10 s apart on the road.
    while (now() < due && framesRun() < 2000)
        stepFrames(1);
    MoveAbleSprite* a = movers()->getNpcSpBySystemOrderGid(first->gid);
    MoveAbleSprite* b = movers()->getNpcSpBySystemOrderGid(second->gid);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(first->arrivalTime, due + 10);
    EXPECT_EQ(second->arrivalTime, due + 20);
    // Arrival 10 s ahead: column 40 + truncate(19 x -10 / 10) = 21; 20 s ahead: column 2.
    expectNear(a->getPosition(), leftBottom(21, 80), 30);
    expectNear(b->getPosition(), leftBottom(2, 80), 30);
    EXPECT_EQ(clipOf(a), "walk");
    EXPECT_TRUE(a->isMoving());
    // Walking in it is no button: the tap goes on to the map.
    EXPECT_FALSE(a->onClick());
    // 20 s to (59, 80), then 11 s up to the plaza.
    stepSeconds(19.9);
    expectNear(a->getPosition(), leftBottom(59, 80), 30);
    stepSeconds(11);
    untilStanding(a, 2);
    EXPECT_EQ(a->getClipIndex(), MoveAbleSprite::kStanding);
}

TEST_F(MoveAbleSpriteNpcTest, AVisitorHalfWayUpTheColumnStartsFromItsRow) {
    loadTicking("rich");
    clearVisitors();
    SystemOrder* order = visitorOrder(0);
    advance(11);  // past the spawn pace
    // 15 s after arriving: on the second leg, row 80 + truncate(-22 x 5 / 10) = 69.
    order->arrivalTime = static_cast<int>(now()) - 15;
    stepFrames(1);
    MoveAbleSprite* npc = movers()->getNpcSpBySystemOrderGid(order->gid);
    ASSERT_NE(npc, nullptr);
    stepFrames(1);
    expectNear(npc->getPosition(), leftBottom(59, 69), 40);
    EXPECT_TRUE(npc->isMoving());
}

TEST_F(MoveAbleSpriteNpcTest, StandingVisitorsWanderThePlazaAndOpenTheirOrderWhenTapped) {
    loadTicking("rich");
    std::vector<MoveAbleSprite*> npcs = figures(MoveAbleSprite::kNpc);
    ASSERT_EQ(npcs.size(), 3u);
    for (int i = 0; i < 30 * 30; ++i) {
        stepFrames(1);
        for (MoveAbleSprite* npc : npcs) {
            EXPECT_GE(npc->getTileX(), 58);
            EXPECT_LE(npc->getTileX(), 61);
            EXPECT_GE(npc->getTileY(), 57);
            EXPECT_LE(npc->getTileY(), 59);
        }
        if (HasFailure())
            break;
    }
    MoveAbleSprite* npc = npcs.front();
    audio_->clearCalls();
    EXPECT_TRUE(movers()->click(screenOf(npc)));
    EXPECT_EQ(windowsManager_->calls.back(), "npcOrder" + std::to_string(npc->getOrder()->gid));
    EXPECT_TRUE(played("Menu_Tap.wav"));
    // A visited farm's visitor is no button.
    GameData::getInstance()->setVisitedPlayer(host_);
    EXPECT_FALSE(npc->onClick());
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

// The idle clip drawn again keeps its instance; it holds one "random" listener, so each pass ends in
// one decision.
TEST_F(MoveAbleSpriteNpcTest, EachIdlePassEndsInOneDecision) {
    loadTicking("rich");
    std::vector<MoveAbleSprite*> npcs = figures(MoveAbleSprite::kNpc);
    MoveAbleSprite* npc = npcs.front();
    untilStanding(npc);
    for (std::size_t i = 1; i < npcs.size(); ++i) {
        movers()->removeMoveAnimal(npcs[i]);
        npcs[i]->removeFromParent();
    }
    // The other orders stay without a figure meanwhile.
    for (std::size_t i = 1; i < host_->sysNpcOrderList->count(); ++i)
        visitorOrder(i)->createTime = static_cast<int>(now()) + 3600;
    int decisions = 0;
    GameData::getInstance()->setRandomValueSource([&](int a, int b) {
        if (a == 0 && b == 3) {
            ++decisions;
            return 1;  // idle on
        }
        if (a == 0 && b == 2)
            return 0;  // always "wait1"
        return draw(a, b);
    });
    for (int i = 0; i < 30 * 10 && npc->isMoving(); ++i)
        stepFrames(1);
    ASSERT_FALSE(npc->isMoving());
    decisions = 0;
    stepSeconds(5);  // "wait1" is 12 frames at 24 a second: ten passes
    EXPECT_GE(decisions, 9);
    EXPECT_LE(decisions, 11);
}

// The visitor removes itself at the end of its own last leg (it stays alive for the call).
TEST_F(MoveAbleSpriteNpcTest, ADeliveredVisitorCheersLeavesByTheEastRoadAndTakesItselfOffTheMap) {
    loadTicking("rich");
    connectServer("rich");
    MoveAbleSprite* npc = movers()->getNpcSpBySystemOrderGid(visitorOrder(0)->gid);
    ASSERT_NE(npc, nullptr);
    untilStanding(npc);
    engine::RefPtr<MoveAbleSprite> watched(npc);
    const int gid = visitorOrder(0)->gid;
    const int row = npc->getTileY();
    const float speed = npc->getSpeedFactor();
    EXPECT_EQ(PlayerManager::getInstance()->finishOrder(visitorOrder(0)), 1);
    EXPECT_EQ(clipOf(npc), "success1");
    EXPECT_EQ(npc->getClipIndex(), MoveAbleSprite::kLeaving);
    EXPECT_EQ(movers()->getNpcSpBySystemOrderGid(gid), npc);  // the order goes with the first leg
    stepSeconds(0.8);                                         // the pass of "success1"
    EXPECT_EQ(clipOf(npc), "walk");
    EXPECT_EQ(npc->getOrder(), nullptr);
    EXPECT_EQ(npc->getLeaveStep(), 1);
    stepSeconds(2 * speed);
    expectNear(npc->getPosition(), leftBottom(62, row), 30);
    EXPECT_EQ(npc->getLeaveStep(), 2);
    const float down = MoveAbleManager::needTimeToMove(0, leftBottom(62, row), leftBottom(62, 79), 1) * speed;
    stepSeconds(down);
    expectNear(npc->getPosition(), leftBottom(62, 79), 30);
    const float off = MoveAbleManager::needTimeToMove(0, leftBottom(62, 79), leftBottom(103, 79), 1) * speed;
    stepSeconds(off + 0.1);
    EXPECT_EQ(npc->getParent(), nullptr);
    EXPECT_FALSE(movers()->getMoveAnimalList()->containsObject(npc));
    ASSERT_TRUE(settle());
    const std::vector<std::string> sent = received();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "60001|" + std::to_string(gid)), sent.end());
}

TEST_F(MoveAbleSpriteNpcTest, ExpiredOrdersAreCancelledOneEveryTwentySecondsAndOnlyAtHome) {
    loadTicking("rich");
    connectServer("rich");
    stepFrames(2);
    // Each order, redrawn by its cancel, comes back after its cool-down: far beyond this test.
    const int expired = static_cast<int>(now()) - 1;
    visitorOrder(0)->leaveTime = expired;
    visitorOrder(1)->leaveTime = expired;
    const int first = visitorOrder(0)->gid, second = visitorOrder(1)->gid;
    GameData::getInstance()->setVisitedPlayer(host_);
    stepSeconds(1);
    GameData::getInstance()->setVisitedPlayer(nullptr);
    stepFrames(1);
    ASSERT_TRUE(settle());
    auto cancels = [this] {
        std::vector<std::string> found;
        for (const std::string& text : received()) {
            if (text.rfind("60002|", 0) == 0)
                found.push_back(text);
        }
        return found;
    };
    EXPECT_EQ(cancels(), std::vector<std::string>{"60002|" + std::to_string(first) + ",1"});
    stepSeconds(15);
    ASSERT_TRUE(settle());
    EXPECT_EQ(cancels().size(), 1u);
    stepSeconds(6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(cancels(), (std::vector<std::string>{"60002|" + std::to_string(first) + ",1",
                                                   "60002|" + std::to_string(second) + ",1"}));
}

TEST_F(MoveAbleSpriteNpcTest, VisitorsTakeTheSpeedsInTurn) {
    loadTicking("new");
    clearVisitors();
    SystemOrder* order = visitorOrder(0);
    const int made = movers()->nextVisitorNumber();  // the farm's visitor and this one so far
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        engine::RefPtr<MoveAbleSprite> npc = MoveAbleSprite::create();
        ASSERT_TRUE(npc->initWithSystemOrder(order));
        speeds.push_back(npc->getSpeedFactor());
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(speeds[i], 1.0f + static_cast<float>((made + 1 + i) % 5) / 5) << i;
    // An order without a character makes no visitor.
    order->npcId = 0;
    engine::RefPtr<MoveAbleSprite> none = MoveAbleSprite::create();
    EXPECT_FALSE(none->initWithSystemOrder(order));
}

TEST_F(MoveAbleSpriteNpcTest, TheTutorialVisitorPointsTheWayAndHandsItsTapToTheTutorial) {
    loadTicking("new");  // its one order is the tutorial's first (row 1), the tutorial not yet done
    MoveAbleSprite* npc = figures(MoveAbleSprite::kNpc).front();
    untilStanding(npc);
    EXPECT_EQ(clipOf(npc), "wait1");
    EXPECT_FALSE(npc->isMoving());
    EXPECT_TRUE(tuto_->called("showSystemOrderTuto"));
    ASSERT_NE(npc->getTutoArrow(), nullptr);
    EXPECT_EQ(npc->getWishBubble(), nullptr);
    EXPECT_TRUE(npc->onClick());
    EXPECT_TRUE(tuto_->called("showNpcSystemOrderDialog"));
    EXPECT_TRUE(windowsManager_->calls.empty());
    // Once the tutorial is done it is an ordinary order: its window, and its bubble when it idles.
    host_->tutoStage |= 1;
    EXPECT_TRUE(npc->onClick());
    EXPECT_EQ(windowsManager_->calls,
              std::vector<std::string>{"npcOrder" + std::to_string(npc->getOrder()->gid)});
    npc->movieClipFinish(MoveAbleSprite::kRandomListener);
    for (int i = 0; i < 30 * 30 && clipOf(npc) != "wait1"; ++i)
        stepFrames(1);
    EXPECT_EQ(npc->getTutoArrow(), nullptr);
    ASSERT_NE(npc->getWishBubble(), nullptr);
    EXPECT_TRUE(npc->getWishBubble()->isVisible());
}

TEST_F(MoveAbleSpriteNpcTest, VisitorsOnTheirWayAreHiddenDuringTheTutorialsFirstSteps) {
    loadTicking("rich");
    clearVisitors();
    SystemOrder* order = visitorOrder(0);
    order->arrivalTime = static_cast<int>(now()) + 5;
    advance(11);
    tuto_->subStage = 201;
    stepFrames(2);
    MoveAbleSprite* npc = movers()->getNpcSpBySystemOrderGid(order->gid);
    ASSERT_NE(npc, nullptr);
    EXPECT_FALSE(npc->isVisible());
    EXPECT_FALSE(npc->isMoving());
    tuto_->subStage = 0;
    stepFrames(1);
    EXPECT_TRUE(npc->isVisible());
    EXPECT_TRUE(npc->isMoving());
}

// The bubble's goods icon of an order asking for gold (an id without an item row) is guarded.
TEST_F(MoveAbleSpriteNpcTest, TheWishBubbleShowsAWishOrTheFirstGoodsAsked) {
    loadTicking("rich");
    MoveAbleSprite* npc = figures(MoveAbleSprite::kNpc).front();
    untilStanding(npc);
    npc->getOrder()->needItems = "1:50;102:3";
    script(0, 6, {0});  // the goods icon
    script(0, 2, {0});
    script(0, 3, {1});
    npc->stopAllActions();
    npc->movieClipFinish(MoveAbleSprite::kRandomListener);
    ASSERT_NE(npc->getWishBubble(), nullptr);
    EXPECT_TRUE(npc->getWishBubble()->isVisible());
    auto* icon = dynamic_cast<engine::Sprite*>(npc->getWishBubble()->getChildByTag(1));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->getTexture(), nullptr);
}

}  // namespace
