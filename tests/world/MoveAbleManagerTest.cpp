// The mover list: roads, no-build points, the cart's home, the list itself, move durations, gifts
// and the mystery box.
#include "world/MoveAbleManager.h"

#include <gtest/gtest.h>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "model/MysteryBox.h"
#include "model/MysteryBoxConfig.h"
#include "model/Reward.h"
#include "tests/world/MoversFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/FunctionBuildManager.h"

namespace {

using world_test::WorldFixture;

class MoveAbleManagerTest : public WorldFixture {
protected:
    static MoveAbleManager* movers() { return MoveAbleManager::getInstance(); }
};

TEST_F(MoveAbleManagerTest, RoadsOverlapStrictly) {
    EXPECT_FALSE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {2, 0, 2, 2}));
    EXPECT_FALSE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {0, 2, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({0, 0, 2, 2}, {1, 1, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({1, 1, 2, 2}, {0, 0, 2, 2}));
    EXPECT_TRUE(MoveAbleManager::intersectsRect({0, 0, 4, 4}, {1, 1, 1, 1}));

    // Entries with fewer than four parts are skipped; parts past the fourth are not read.
    settings()->initRoadInfo = "40:77:61:4;7:8;58:57:4:3:9";
    EXPECT_TRUE(movers()->checkInRoad(50, 76, 2, 2));
    EXPECT_FALSE(movers()->checkInRoad(50, 75, 2, 2));
    EXPECT_TRUE(movers()->checkInRoad(engine::Rect(61, 59, 1, 1)));
    EXPECT_FALSE(movers()->checkInRoad(7, 8, 1, 1));
}

TEST_F(MoveAbleManagerTest, RoadsAreReadAgainWhileNoneCame) {
    settings()->initRoadInfo = "";
    EXPECT_FALSE(movers()->checkInRoad(50, 50, 1, 1));
    settings()->initRoadInfo = "50:50:1:1";
    EXPECT_TRUE(movers()->checkInRoad(50, 50, 1, 1));
    // Once read they stay.
    settings()->initRoadInfo = "";
    EXPECT_TRUE(movers()->checkInRoad(50, 50, 1, 1));
}

TEST_F(MoveAbleManagerTest, NoBuildPointsCountWithBothFarEdges) {
    settings()->unplaceInfo = "12:10;5;58:56";
    EXPECT_TRUE(movers()->checkIsInSpecialArea({10, 10, 2, 2}));
    EXPECT_TRUE(movers()->checkIsInSpecialArea({12, 8, 2, 2}));
    EXPECT_FALSE(movers()->checkIsInSpecialArea({13, 10, 2, 2}));
    EXPECT_FALSE(movers()->checkIsInSpecialArea({10, 11, 2, 2}));
    EXPECT_TRUE(movers()->checkIsInSpecialArea({58, 56, 0, 0}));
}

TEST_F(MoveAbleManagerTest, TheCartsHomeIsBesideTheHostsOrderBoard) {
    makeGrid();
    // Without a host or a board: the tile under the middle of the screen.
    const engine::Point centre = GameMapUtil::getTheCenterTilePoint();
    EXPECT_EQ(centre, engine::Point(59, 53));
    EXPECT_EQ(movers()->getCarInitPosition(), centre);
    mox::Player* player = host();
    EXPECT_EQ(movers()->getCarInitPosition(), centre);
    building(1009, 4, 56, 72, player);
    EXPECT_EQ(movers()->getCarInitPosition(), engine::Point(58, 73));
    // Also while visiting.
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    EXPECT_EQ(movers()->getCarInitPosition(), engine::Point(58, 73));
    // The core reaches it through its seam.
    MoveAbleManagerSeam::install([] { return MoveAbleManager::getInstance(); });
    EXPECT_EQ(MoveAbleManagerSeam::get()->getCarInitPosition(), engine::Point(58, 73));
}

TEST_F(MoveAbleManagerTest, TheMoverList) {
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    movers()->removeMoveAnimal(engine::Node::create());
    movers()->removeAllMoveAnimal();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    movers()->addMoveAnimal(a);
    movers()->addMoveAnimal(b);
    ASSERT_NE(movers()->getMoveAnimalList(), nullptr);
    EXPECT_EQ(movers()->getMoveAnimalList()->count(), 2u);
    movers()->removeMoveAnimal(a);
    EXPECT_EQ(movers()->getMoveAnimalList()->objectAtIndex(0), b);
    movers()->removeAllMoveAnimal();
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    // A farm load empties it.
    movers()->addMoveAnimal(a);
    makeGrid()->initBuildList(nullptr);
    EXPECT_EQ(movers()->getMoveAnimalList(), nullptr);
    EXPECT_FALSE(movers()->click({100, 100}));
    // It also forgets the tutorial's guide and resets the wild animals' clock.
    TutoLayerSeam* tuto = new TutoLayerSeam();
    TutoLayerSeam::replaceImplementation(tuto);
    movers()->addMoveAnimal(a);
    tuto->npcNode = a;
    movers()->removeAllMoveAnimal();
    EXPECT_EQ(tuto->npcNode, nullptr);
    EXPECT_EQ(movers()->getLastWildAnimalTime(), 0);
}

// Gifts, one per live reward letter, and the mystery box, on the rich farm (achievement board 3 x 3
// at (60, 50)).
class MoverFiguresTest : public movers_test::MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});
        loadTicking("rich");
    }
    static Reward* letter(const std::string& key, long long endTime) {
        mox::MoxASObject* node = devserver::GameChannel::object();
        devserver::GameChannel::add(node, "rewardKey", mox::MoxASObject::objectWithString(key.c_str()));
        devserver::GameChannel::add(node, "rewardItems", mox::MoxASObject::objectWithString("1:10"));
        devserver::GameChannel::add(node, "endTime", mox::MoxASObject::objectWithInt(endTime));
        return Reward::generateByAmf(node);
    }
    static std::vector<engine::Point> giftTiles() {
        std::vector<engine::Point> tiles;
        for (MoveAbleSprite* gift : figures(MoveAbleSprite::kReward))
            tiles.emplace_back(static_cast<float>(gift->getTileX()), static_cast<float>(gift->getTileY()));
        return tiles;
    }
    long long now() const { return static_cast<long long>(GameData::getInstance()->secondNow()); }
};

// The gift whose letter has run out removes every gift from inside its own tick and rebuilds them.
TEST_F(MoverFiguresTest, GiftsLineUpBelowTheBoardAndGoWhenTheirLetterRunsOut) {
    engine::Array* letters = engine::Array::create();
    letters->addObject(letter("a", now() + 1000));
    letters->addObject(letter("b", now()));
    letters->addObject(letter("c", now() + 1000));
    letters->addObject(letter("d", now() + 1000));
    GameData::getInstance()->setRewardList(letters);
    movers()->refreshRewardList();
    EXPECT_EQ(giftTiles(), (std::vector<engine::Point>{{62, 53}, {61, 53}, {60, 53}, {60, 53}}));
    // Ending now it stays; a second later it goes and the others line up again.
    movers()->tick(0);
    EXPECT_EQ(figures(MoveAbleSprite::kReward).size(), 4u);
    advance(1);
    stepFrames(1);
    EXPECT_EQ(giftTiles(), (std::vector<engine::Point>{{62, 53}, {61, 53}, {60, 53}}));
    EXPECT_EQ(letters->count(), 3u);
    // A tap shows its letter; while visiting no gifts are made.
    EXPECT_TRUE(figures(MoveAbleSprite::kReward).front()->onClick());
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"reward"});
    GameData::getInstance()->setVisitedPlayer(host_);
    movers()->refreshRewardList();
    EXPECT_EQ(figures(MoveAbleSprite::kReward).size(), 3u);
    movers()->addRewardSp(letters->count() ? static_cast<Reward*>(letters->objectAtIndex(0)) : nullptr);
    EXPECT_EQ(figures(MoveAbleSprite::kReward).size(), 3u);
}

// A free box opens at its own tap and takes itself off the map from inside that tap.
TEST_F(MoverFiguresTest, AFreeBoxOpensAtATapAndGoes) {
    host_->mySteryBox->nextOpenBoxTime1 = static_cast<int>(now()) - 1;
    stepFrames(1);  // the achievement board's tick puts the box out
    MoveAbleSprite* box = movers()->getSteryBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(figures(MoveAbleSprite::kSteryBox).size(), 1u);
    engine::RefPtr<MoveAbleSprite> watched(box);
    EXPECT_TRUE(box->onClick());
    EXPECT_EQ(queued(), std::vector<std::string>{"60007|1,0"});
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(movers()->getSteryBox(), nullptr);
    EXPECT_TRUE(played("MysteryBox_Open.mp3"));
    stepFrames(1);
    EXPECT_EQ(movers()->getSteryBox(), nullptr);  // not before its cool time
}

// A move's duration by kind and mode.
TEST_F(MoveAbleManagerTest, AMoveTakesItsDistanceAtTheModesPaceAndPetsGoTwiceAsFast) {
    struct Case {
        int kind;
        engine::Point to;
        int mode;
        float seconds;
    };
    // Kind 0 (no animal row) and poultry at full time; the puppy, a pet, at half.
    for (const Case& c :
         {Case{0, {640, 0}, 1, 10}, Case{0, {640, 0}, 0, 4}, Case{20004, {640, 0}, 1, 5},
          Case{0, {640, 0}, 2, 10}, Case{0, {640, 0}, 3, 4}, Case{20000, {0, 640}, 1, 10},
          Case{20004, {384, 512}, 2, 5}, Case{12345, {640, 0}, 1, 10}, Case{0, {0, 0}, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " mode " + std::to_string(c.mode));
        EXPECT_FLOAT_EQ(MoveAbleManager::needTimeToMove(c.kind, {0, 0}, c.to, c.mode), c.seconds);
    }
}

}  // namespace
