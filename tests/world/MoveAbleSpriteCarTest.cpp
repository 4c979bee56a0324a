// The delivery cart on the rich sample farm: the order board (56, 72) puts its home at (58, 73), and
// the sample "carTransTime" 30 makes a trip of T = 20 s in legs of 20/7, 40/7, 60/7 and 20/7 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/MoversFixture.h"
#include "world/FunctionBuildManager.h"

namespace {

using movers_test::MoversFixture;

constexpr double kTrip = 20;
const engine::Point kHome(58, 73);

class MoveAbleSpriteCarTest : public MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});  // no wild animals
        loadTicking("rich");
        car_ = movers()->getCarSp();
        ASSERT_NE(car_, nullptr);
    }

    // The cart's rectangle at a tile, as map point.
    static engine::Point at(const engine::Point& tile) {
        return leftBottom(static_cast<int>(tile.x), static_cast<int>(tile.y), 2, 4);
    }
    std::string clipName() const { return car_->getClip() ? car_->getClip()->getName() : ""; }
    // The cart's middle on screen.
    engine::Point onScreen() const {
        const engine::Size size = car_->getContentSize();
        return GameMapUtil::mapPositionToScreenPosition(car_->getPosition() +
                                                        engine::Point(size.width / 2, size.height / 2));
    }
    // A new cart for the order board, in place of the one the farm load made (its state fresh).
    void freshCar() {
        movers()->removeMoveAnimal(car_);
        car_->removeFromParent();
        engine::RefPtr<MoveAbleSprite> car = MoveAbleSprite::create();
        car->initWithBuildLayer(layerOf(110));
        grid_->addMoveAnimal(car.get());
        movers()->addMoveAnimal(car.get());
        car_ = car.get();
    }
    void loadDeparted(double secondsAgo) {
        const auto departure = static_cast<long long>(GameData::getInstance()->secondNow() - secondsAgo);
        host_->carInfo = std::to_string(departure) + ";30;120;4;0;0";
    }

    MoveAbleSprite* car_ = nullptr;
};

void expectNear(const engine::Point& a, const engine::Point& b, float tolerance = 3) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(MoveAbleSpriteCarTest, ADeliveredLoadDrivesFourLegsAndIsCollectedAtHome) {
    host_->carInfo.clear();
    stepFrames(1);
    EXPECT_EQ(clipName(), "empty");
    expectNear(car_->getPosition(), at(kHome), 0);
    connectServer("rich");

    auto* order = dynamic_cast<SystemOrder*>(host_->sysOrderList->objectAtIndex(0));
    ASSERT_TRUE(order);
    const int gid = order->gid;
    EXPECT_EQ(PlayerManager::getInstance()->finishOrder(order), 1);
    EXPECT_EQ(clipName(), "ready");
    EXPECT_EQ(car_->getCarState(), MoveAbleSprite::kCarDeparting);
    // The departure clip plays out at home before the first leg.
    while (car_->getClipIndex() != 1 && framesRun() < 1000)
        stepFrames(1);
    EXPECT_TRUE(heard("HorseCar01.mp3"));
    EXPECT_EQ(car_->getCarState(), MoveAbleSprite::kCarDeparted);

    struct Leg {
        int clip;
        engine::Point from, to;
        double seconds;
        bool loopAtStart, loopAtEnd;
    };
    const Leg legs[] = {
        {1, kHome, {59, 78}, kTrip / 7, true, true},
        {2, {59, 78}, {20, 77}, 2 * kTrip / 7, true, true},
        {3, {101, 78}, {59, 78}, 3 * kTrip / 7, false, true},  // heard again 2 s in
        {4, {59, 78}, kHome, kTrip / 7, true, true},
    };
    // The leg just started (1 frame at most in).
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.clip);
        EXPECT_EQ(car_->getClipIndex(), leg.clip);
        EXPECT_EQ(clipName(), MoveAbleSprite::kCarClips[leg.clip]);
        EXPECT_TRUE(car_->isMoving());
        expectNear(car_->getPosition(), at(leg.from), 20);
        EXPECT_EQ(car_->getLoopSoundId() != 0, leg.loopAtStart);
        if (leg.clip == 2) {
            // A tap on the way is taken and sends nothing.
            EXPECT_TRUE(movers()->click(onScreen()));
        }
        stepSeconds(leg.seconds - 0.05);
        EXPECT_EQ(car_->getClipIndex(), leg.clip);
        expectNear(car_->getPosition(), at(leg.to), 40);
        EXPECT_EQ(car_->getLoopSoundId() != 0, leg.loopAtEnd);
        stepSeconds(0.05);
    }
    // Home: quiet, waiting to be collected.
    stepFrames(2);
    EXPECT_FALSE(car_->isMoving());
    EXPECT_EQ(car_->getLoopSoundId(), 0u);
    EXPECT_EQ(clipName(), "wait");
    expectNear(car_->getPosition(), at(kHome), 0);
    EXPECT_TRUE(movers()->click(onScreen()));
    ASSERT_TRUE(settle());
    // The tap on the way sent nothing.
    std::vector<std::string> orders;
    for (const std::string& text : received()) {
        if (text.rfind("600", 0) == 0)
            orders.push_back(text);
    }
    EXPECT_EQ(orders, (std::vector<std::string>{"60001|" + std::to_string(gid), "60004|"}));
    EXPECT_TRUE(host_->carInfo.empty());
    stepFrames(1);
    EXPECT_EQ(clipName(), "empty");
}

TEST_F(MoveAbleSpriteCarTest, ALoadShowsTheCartOnTheLegItsTimeHasReached) {
    // 5 s after the departure: leg 2 at (5 - 20/7) / (40/7) = 0.375.
    loadDeparted(5);
    movers()->tick(0);
    EXPECT_EQ(car_->getClipIndex(), 2);
    const engine::Point from = at({59, 78}), to = at({20, 77});
    expectNear(car_->getPosition(), from + (to - from) * 0.375f, 0.5f);
    EXPECT_EQ(car_->getLoopSoundId(), 0u);  // the loop starts with leg 1 only
    // Earlier in the trip: the first leg at its share.
    freshCar();
    loadDeparted(1);
    movers()->tick(0);
    EXPECT_EQ(car_->getClipIndex(), 1);
    const engine::Point bridge = at({59, 78}), home = at(kHome);
    expectNear(car_->getPosition(), home + (bridge - home) * (1.0f / (20.0f / 7)), 0.5f);
}

TEST_F(MoveAbleSpriteCarTest, ATapOnTheWayIsTakenAndCollectsOnlyOnceTheTripIsOver) {
    loadDeparted(3);
    movers()->tick(0);
    EXPECT_TRUE(car_->isMoving());
    EXPECT_TRUE(movers()->click(onScreen()));
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(host_->carInfo.empty());
    // At departure + T exactly the load is collected.
    loadDeparted(kTrip);
    EXPECT_TRUE(movers()->click(onScreen()));
    EXPECT_EQ(queued(), std::vector<std::string>{"60004|"});
    EXPECT_TRUE(host_->carInfo.empty());
}

TEST_F(MoveAbleSpriteCarTest, AnEmptyCartOpensTheOrderBoardOrTipsItsUnlockLevel) {
    host_->carInfo.clear();
    stepFrames(1);
    EXPECT_TRUE(movers()->click(onScreen()));
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"systemOrder"});
    host_->level = 0;
    row(1009)->lockLevel = 3;
    EXPECT_TRUE(movers()->click(onScreen()));
    EXPECT_EQ(windowsManager_->calls.size(), 1u);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Unlocks at level 3"});
    // While visiting the cart is no button.
    GameData::getInstance()->setVisitedPlayer(host_);
    EXPECT_FALSE(car_->onClick());
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

// A trip shorter than a second has no legs: the load waits at home at once (no division by the
// zero leg length).
TEST_F(MoveAbleSpriteCarTest, ATripOfNoLengthSkipsItsLegs) {
    for (int carTransTime : {0, 1}) {
        SCOPED_TRACE(carTransTime);
        settings()->carTransTime = carTransTime;
        loadDeparted(0);
        movers()->tick(0);
        EXPECT_FALSE(car_->isMoving());
        EXPECT_EQ(clipName(), "wait");
        expectNear(car_->getPosition(), at(kHome), 0);
    }
}

// The order board moved (edit mode stores its new place): a cart at home stands at the new home in
// the same frame, and one on its way back drives there.
TEST_F(MoveAbleSpriteCarTest, TheCartFollowsItsOrderBoardWhenItMoves) {
    BuildingLayer* board = layerOf(110);
    ASSERT_NE(board, nullptr);
    for (bool onTheWay : {false, true}) {
        SCOPED_TRACE(onTheWay);
        if (onTheWay)
            loadDeparted(kTrip - 1);  // on leg 4, a second before home
        else
            host_->carInfo.clear();
        stepFrames(1);
        const engine::Point newHome = engine::Point(onTheWay ? 62 : 60, 64) + engine::Point(2, 1);
        board->setPlacementTile(newHome - engine::Point(2, 1));
        ASSERT_EQ(FunctionBuildManager::getInstance()->changeBuildInfo(board, BuildingManager::kMove), 1);
        if (onTheWay) {
            EXPECT_TRUE(car_->isMoving());
            stepSeconds(1.5);
        }
        expectNear(car_->getPosition(), at(newHome), 0);
    }
}

TEST_F(MoveAbleSpriteCarTest, TheTutorialHearsOfTheCartComingHomeInItsStep) {
    tuto_->subStage = MoveAbleSprite::kCarTutoStage;
    loadDeparted(19);  // on leg 4, a second before home
    stepSeconds(1.5);
    EXPECT_TRUE(tuto_->called("showMacheTuto"));
    // In another step it is not told.
    tuto_->calls.clear();
    tuto_->subStage = 302;
    car_->createCarAction(4, 0.9f);
    stepSeconds(1);
    EXPECT_FALSE(tuto_->called("showMacheTuto"));
}

// The loop stops when the cart leaves the map (a farm load, a restart), not only when its leg ends.
TEST_F(MoveAbleSpriteCarTest, TheLoopSoundStopsWhenTheCartLeavesTheMap) {
    host_->carInfo.clear();
    stepFrames(1);
    car_->createCarAction(1, 0);
    const unsigned loop = car_->getLoopSoundId();
    ASSERT_NE(loop, 0u);
    engine::RefPtr<MoveAbleSprite> kept(car_);
    audio_->clearCalls();
    grid_->removeAllBuilding();
    EXPECT_EQ(car_->getLoopSoundId(), 0u);
    EXPECT_TRUE(heard("stopEffect " + std::to_string(loop)));
}

}  // namespace
