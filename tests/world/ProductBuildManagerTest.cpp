/*
 * Checks production machines on the map: queueing items, showing finished goods as icons,
 * collecting them, finishing early for money, and switching clips, star effects and sounds. The
 * tests place a machine for a sample player, drive it through its layer or manager, and compare
 * the recorded requests, windows, sounds and gains with what is expected. The building record is
 * the state they share with the machine. Some tests edit that record directly to skip production,
 * so a refresh, a tap or stepped frames must follow before the icons and clips are checked.
 */
#include "world/ProductBuildManager.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/Sprite.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/world/KindsFixture.h"
#include "views/economy/ProductSelectView.h"
#include "world/GameMapUtil.h"
#include "world/ProductBuildLayer.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kBakery = 10008;  // bread 401 (3 wheat, 900 s), corn bread 402; four in the queue at level 20
constexpr int kBread = 401;
constexpr int kCornBread = 402;
constexpr int kFeed = 301;  // the feed mill's
constexpr int kWheat = 101;

// Holds the player whose items, level and money the tests adjust. A building belongs to this
// player when it is passed in as the owner, as the warehouse and the bakery are.
class ProductBuildManagerTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        player_ = farmer();
        building(1002, 3, 66, 50, player_);  // a warehouse of 50
    }

    // Stands at tile (70, 56), which the icon positions below depend on. A second machine in the
    // same test needs its own object id and another tile.
    ProductBuildLayer* bakery(int objectId = 20, int flip = 0) {
        Building* record = building(kBakery, objectId, 70, 56, player_, flip);
        return place<ProductBuildLayer>(record);
    }
    // Writes goods straight into the finished list, with no materials, queue or request involved.
    // The list is created only when the record has none, so repeated calls append. The icons are
    // not touched here, so a test that looks at them must call refreshProductInfo() first.
    static void finish(Building* machine, std::initializer_list<int> goods) {
        if (!machine->productList)
            machine->productList = engine::Array::create();
        for (int good : goods)
            machine->productList->addObject(engine::Integer::create(good));
    }
    // A machine without a clip gives an empty string, so the comparison fails with a readable
    // message instead of dereferencing null.
    static const char* clipOf(ProductBuildLayer* layer) {
        return layer->getMachineClip() ? layer->getMachineClip()->getName().c_str() : "";
    }
    static int shown(ProductBuildLayer* layer) { return static_cast<int>(layer->getProductIcons()->count()); }
    // Gives null when the entry is not a sprite. The index must be below shown(), which is why
    // tests check the count before they look at single icons.
    static engine::Sprite* icon(ProductBuildLayer* layer, int i) {
        return dynamic_cast<engine::Sprite*>(layer->getProductIcons()->objectAtIndex(i));
    }

    mox::Player* player_ = nullptr;
};

// Six wheat pay for exactly two breads at three each, so the third attempt fails for want of
// materials alone. The later refusals are tried with wheat in hand, so each has a different cause.
TEST_F(ProductBuildManagerTest, EveryQueuedItemIsSentAndTheMachineWorks) {
    ProductBuildLayer* machine = bakery();
    EXPECT_EQ(machine->getManager(), ProductBuildManager::getInstance());
    EXPECT_STREQ(clipOf(machine), "wait1");
    give(player_, kWheat, 6);
    ItemConfig* bread = item(kBread);
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kOperated);
    EXPECT_EQ(sounds().back(), "add_to_queue01.wav");
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kOperated);
    EXPECT_EQ(sounds().back(), "add_to_queue02.wav");
    EXPECT_EQ(queued(), (std::vector<std::string>{"40000|20,401", "40000|20,401"}));
    EXPECT_EQ(player_->getItems(kWheat), 0);
    // The status and the working clip are read after a frame has passed, not straight after
    // queueing.
    frames(1);
    EXPECT_EQ(machine->getStatus(), Building::kProducing);
    EXPECT_STREQ(clipOf(machine), "wait3");

    // Short of materials: the purchase window, nothing queued.
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kNothingDone);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    // No wheat is left, so the window asks for the full three of one bread.
    EXPECT_EQ(windows_->needOf(kWheat), 3);
    // Not the machine's, locked, or no room.
    give(player_, kWheat, 30);
    EXPECT_EQ(machine->optByItemConfig(item(kFeed), 0), BuildingManager::kNothingDone);
    // One level below what corn bread needs. The level is raised again afterwards so that it
    // cannot be the reason for the next refusal.
    player_->level = 3;  // corn bread from level 4
    EXPECT_EQ(machine->optByItemConfig(item(kCornBread), 0), BuildingManager::kNothingDone);
    player_->level = 30;
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kOperated);
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kOperated);
    // Two breads were queued before and two just now. Of the 30 wheat 24 remain, so only the lack
    // of room can refuse the fifth.
    EXPECT_EQ(machine->optByItemConfig(bread, 0), BuildingManager::kNothingDone) << "four is the capacity";
    // Four accepted items gave four requests; the refused attempts sent none.
    EXPECT_EQ(queued().size(), 4u);
}

TEST_F(ProductBuildManagerTest, FinishedGoodsStandInFrontAtMostTen) {
    ProductBuildLayer* machine = bakery();
    finish(machine->getBuilding(),
           {kBread, kCornBread, kBread, kBread, kBread, kBread, kBread, kBread, kBread, kBread, kBread});
    machine->refreshProductInfo();
    ASSERT_EQ(shown(machine), 10) << "an eleventh gets no icon";
    // The front tile lies two tiles further along both axes than the machine's own: (70, 56) gives
    // (72, 58).
    const engine::Point front = GameMapUtil::getCenterPosition(engine::Rect(72, 58, 1, 1));
    // Icons fan out from the middle in steps of 15, odd indexes to the left and even ones to the
    // right: index 3 stands at -30, index 4 at 30.
    const float offsets[] = {0, -15, 15, -30, 30};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(icon(machine, i)->getPosition(), front + engine::Point(offsets[i], 0)) << i;
    EXPECT_EQ(icon(machine, 0)->getParent(), grid_->getEffectLayer());
    EXPECT_EQ(icon(machine, 0)->getZOrder(), 100);
    // The draw order drops by one for each icon, 100 - 3 = 97, so earlier goods are drawn over
    // later ones.
    EXPECT_EQ(icon(machine, 3)->getZOrder(), 97);
    EXPECT_TRUE(icon(machine, 0)->getChildByTag(ProductBuildLayer::kIconEffectTag));
    EXPECT_FALSE(icon(machine, 1)->getChildByTag(ProductBuildLayer::kIconEffectTag));
    // The scale is fitted to the picture so that the icon comes out 100 wide whatever its own
    // width.
    EXPECT_EQ(icon(machine, 0)->getContentSize().width * icon(machine, 0)->getScaleX(), 100);
    // Fewer goods: icons go from the end.
    engine::Sprite* first = icon(machine, 0);
    // Eleven goods less eight leave three, so seven of the ten icons have to go.
    for (int i = 0; i < 8; ++i)
        machine->getBuilding()->productList->removeLastObject();
    machine->refreshProductInfo();
    EXPECT_EQ(shown(machine), 3);
    // The same sprite as before: a refresh keeps the icons that are still needed and does not
    // rebuild them.
    EXPECT_EQ(icon(machine, 0), first);
    machine->getBuilding()->productList->removeAllObjects();
    machine->refreshProductInfo();
    EXPECT_EQ(shown(machine), 0);
    EXPECT_EQ(grid_->getEffectLayer()->getChildrenCount(), 0u);
}

// The icons stand in the grid's effect layer, not in the machine: a machine that goes takes them.
TEST_F(ProductBuildManagerTest, FinishedGoodsIconsLeaveTheMapWithTheirMachine) {
    ProductBuildLayer* machine = bakery();
    finish(machine->getBuilding(), {kBread, kBread});
    machine->refreshProductInfo();
    ASSERT_EQ(grid_->getEffectLayer()->getChildrenCount(), 2u);
    // Holds a reference across the removal, since the machine is used again after it has left both
    // the grid and its parent.
    engine::RefPtr<ProductBuildLayer> keep(machine);
    grid_->removeBuild(machine);
    machine->removeFromParent();
    EXPECT_EQ(grid_->getEffectLayer()->getChildrenCount(), 0u);
    // Back on the map (edit mode puts a building back), its goods come back.
    grid_->addBuildWithoutCheck(machine);
    EXPECT_EQ(grid_->getEffectLayer()->getChildrenCount(), 2u);
    // A move takes them along.
    machine->setPlacementTile({74, 60});
    // The new tile is set first, then the manager is told of the move. The front tile follows by
    // the same two tiles, from (74, 60) to (76, 62).
    machine->getManager()->changeBuildInfo(machine, BuildingManager::kMove);
    EXPECT_EQ(icon(machine, 0)->getPosition(), GameMapUtil::getCenterPosition(engine::Rect(76, 62, 1, 1)));
}

TEST_F(ProductBuildManagerTest, TheWorkOfTheTickFinishesTheGoodsInTurn) {
    ProductBuildLayer* machine = bakery();
    give(player_, kWheat, 6);
    machine->optByItemConfig(item(kBread), 0);
    machine->optByItemConfig(item(kBread), 0);
    Building* record = machine->getBuilding();
    // Moves the start of production back by 1800 seconds, the time of two breads at 900 each,
    // instead of advancing the clock.
    record->productTime -= 2 * 900;  // both done by now
    frames(2);
    EXPECT_EQ(record->productList->count(), 2u);
    EXPECT_EQ(shown(machine), 2);
    EXPECT_EQ(machine->getStatus(), Building::kIdle);
    // The working round ends before the idle clip comes back.
    EXPECT_STREQ(clipOf(machine), "wait3");
    // Reports the end of the working round by hand. The machine is already idle, but the clip
    // changes only at the end of a round, so the animation is not cut short.
    machine->movieClipFinish(ProductBuildLayer::kWorkingClip);
    EXPECT_STREQ(clipOf(machine), "wait1");
}

TEST_F(ProductBuildManagerTest, ATapCollectsTheOldestOrOpensTheProductionWindow) {
    ProductBuildLayer* machine = bakery();
    // Corn bread is first in the list and so the oldest: the tap must take it and leave the bread.
    finish(machine->getBuilding(), {kCornBread, kBread});
    machine->onClick({});
    EXPECT_EQ(player_->getItems(kCornBread), 1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"40001|20"}));
    ASSERT_EQ(home_->gains().size(), 2u);
    EXPECT_EQ(home_->gains()[0], "3:6@-1.0");
    EXPECT_EQ(home_->gains()[1], "402:1@-1.0");
    EXPECT_EQ(shown(machine), 1);
    EXPECT_TRUE(played("collection01.wav") || played("collection02.wav"));
    EXPECT_FALSE(home_->getProductView());

    // A full warehouse: the tip, then the production window anyway.
    give(player_, 811, 50);
    machine->onClick({});
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"Warehouse full"}));  // the sample's English text
    ASSERT_TRUE(home_->getProductView());
    EXPECT_EQ(home_->getProductView()->getBuildLayer(), machine);
    // Still the one request from the first tap, so the refused collection sent nothing and the
    // bread stays in the machine.
    EXPECT_EQ(queued().size(), 1u);
    // Nothing finished: the window.
    home_->hideChild();
    // The window was closed just before, so the one found after this tap must have been opened by
    // it.
    machine->getBuilding()->productList->removeAllObjects();
    machine->onClick({});
    EXPECT_TRUE(home_->getProductView());
}

TEST_F(ProductBuildManagerTest, SpeedUpFinishesTheCurrentItem) {
    ProductBuildLayer* machine = bakery();
    BuildingManager* manager = machine->getManager();
    player_->money = 0;
    // With no item in production the call ends before the price matters: the player has no money,
    // yet no purchase window opens.
    EXPECT_EQ(manager->speedUpProduct(machine, 0), BuildingManager::kNothingDone) << "nothing to finish";
    EXPECT_TRUE(windows_->calls.empty());
    give(player_, kWheat, 3);
    machine->optByItemConfig(item(kBread), 0);
    const int price = machine->getBuilding()->needMoneyToSpeedProductFinish();
    ASSERT_GT(price, 0);
    EXPECT_EQ(manager->speedUpProduct(machine, 0), BuildingManager::kNothingDone);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMoney"}));
    // Exactly the price read above, so a balance of 0 afterwards shows that this amount was taken,
    // and taken once.
    player_->money = price;
    EXPECT_EQ(manager->speedUpProduct(machine, 0), BuildingManager::kOperated);
    EXPECT_EQ(player_->money, 0);
    // One request for queueing and one for the speed-up. The attempt without money left no trace
    // here.
    EXPECT_EQ(queued(), (std::vector<std::string>{"40000|20,401", "40002|20,401"}));
    EXPECT_EQ(shown(machine), 1);
    // A zero here means that no item is in production any more.
    EXPECT_EQ(machine->getBuilding()->productCID, 0);
}

TEST_F(ProductBuildManagerTest, IdleRoundsBringTheVariationEveryFourth) {
    ProductBuildLayer* machine = bakery();
    // Three ends of "wait1" only start it again; the fourth brings "wait2", and the end of that
    // returns to "wait1".
    for (int round = 1; round <= 3; ++round) {
        machine->movieClipFinish(ProductBuildLayer::kIdleClip);
        EXPECT_STREQ(clipOf(machine), "wait1") << round;
    }
    machine->movieClipFinish(ProductBuildLayer::kIdleClip);
    EXPECT_STREQ(clipOf(machine), "wait2");
    machine->movieClipFinish(ProductBuildLayer::kIdleVariationClip);
    EXPECT_STREQ(clipOf(machine), "wait1");
    // The rounds end by themselves: "wait1" lasts half a second.
    seconds(2.2);
    // Four rounds of half a second end at 2.0 seconds, so 2.2 falls inside the variation.
    EXPECT_STREQ(clipOf(machine), "wait2");
    // Visiting, fifteen rounds of "wait1" pass first.
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    // Ends the variation so that the count starts afresh: fifteen ends keep "wait1" and the
    // sixteenth brings "wait2".
    machine->movieClipFinish(ProductBuildLayer::kIdleVariationClip);
    for (int round = 1; round <= 15; ++round)
        machine->movieClipFinish(ProductBuildLayer::kIdleClip);
    EXPECT_STREQ(clipOf(machine), "wait1");
    machine->movieClipFinish(ProductBuildLayer::kIdleClip);
    EXPECT_STREQ(clipOf(machine), "wait2");
    // GameData is a singleton, so the visit is ended here and not left set.
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

TEST_F(ProductBuildManagerTest, AFlippedMachineMirrorsItsClipsWithTheOffsetTurned) {
    // Added before the machine is placed, so the star effect is there from the start.
    player_->addBuildStarExp(kBakery, 100);  // star 1
    ProductBuildLayer* straight = bakery(20);
    EXPECT_EQ(straight->getMachineClip()->getScaleX(), 1);
    EXPECT_EQ(straight->getMachineClip()->getPosition(), engine::Point(0, 0));
    ASSERT_TRUE(straight->getStarClip());
    EXPECT_EQ(straight->getStarClip()->getName(), "eef1");
    EXPECT_EQ(straight->getStarClip()->getScaleX(), 1);

    BuildingConfig* mill = GameConfig::getRow<BuildingConfig>(10009);  // offset (40, 0)
    Building* record = building(10009, 21, 74, 56, player_, 1);
    auto* flipped = place<ProductBuildLayer>(record);
    ASSERT_TRUE(flipped->getMachineClip());
    EXPECT_EQ(flipped->getMachineClip()->getScaleX(), -1);
    // A scale of -1 mirrors the clip about its origin and would draw it to the left of the
    // machine. Moving it right by the building's width brings it back over its tiles; the two
    // sides are passed swapped because the building is flipped.
    EXPECT_EQ(flipped->getMachineClip()->getPosition(),
              engine::Point(GameMapUtil::getContentSize(mill->th, mill->tw).width, 0));
    // The offset (40, 0) is applied to the stage with its sign turned, while getAdjustPoint()
    // still gives the unturned value.
    EXPECT_EQ(flipped->getMachineClip()->getStage()->getPosition(), engine::Point(-40, 0));
    EXPECT_EQ(ProductBuildLayer::getAdjustPoint(10009), engine::Point(40, 0));
    EXPECT_EQ(ProductBuildLayer::getAdjustPoint(10020), engine::Point(0, 0));
    EXPECT_EQ(flipped->getStarClip(), nullptr) << "star 0 shows no effect";
    player_->addBuildStarExp(10009, 300);
    // Star experience gained after placing is picked up when a clip round ends, so one is ended by
    // hand. 300 points give star 2.
    flipped->movieClipFinish(ProductBuildLayer::kIdleClip);
    ASSERT_TRUE(flipped->getStarClip());
    EXPECT_EQ(flipped->getStarClip()->getName(), "eef2");
    EXPECT_EQ(flipped->getStarClip()->getScaleX(), -1);
    EXPECT_EQ(flipped->getStarClip()->getPosition(), flipped->getMachineClip()->getPosition());
}

// Rows with more stars than three effects show the third's.
TEST_F(ProductBuildManagerTest, StarLevelsAboveThreeShowEef3) {
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(kBakery);
    // Adds a further star at 900 points. The 1000 points given next pass it, so the level is 4
    // while the effect stays at the third.
    row->starExp->addObject(engine::Integer::create(900));
    player_->addBuildStarExp(kBakery, 1000);
    ProductBuildLayer* machine = bakery();
    EXPECT_EQ(machine->getStarLevel(), 4);
    ASSERT_TRUE(machine->getStarClip());
    EXPECT_EQ(machine->getStarClip()->getName(), "eef3");
}

// A machine row outside 10008 to 10019 still finds a sound row: the remainder is taken non-negative.
TEST_F(ProductBuildManagerTest, MachineSoundRowIsTakenModuloTwelveNonNegative) {
    EXPECT_EQ(ProductBuildLayer::machineRow(10008), 0);
    EXPECT_EQ(ProductBuildLayer::machineRow(10019), 11);
    EXPECT_EQ(ProductBuildLayer::machineRow(10020), 0);
    EXPECT_EQ(ProductBuildLayer::machineRow(10007), 11);
    // 9990 - 10008 = -18, and the C++ remainder of that by 12 is -6. Adding 12 gives row 6;
    // without that step the row would be negative.
    EXPECT_EQ(ProductBuildLayer::machineRow(9990), 6);
    ProductBuildLayer* machine = bakery();
    machine->playNormalClickSound(1);
    ASSERT_FALSE(sounds().empty());
    // Either of the bakery's two action sounds may be played, so both are accepted.
    EXPECT_TRUE(sounds().back() == "Bakery_Action01.mp3" || sounds().back() == "Bakery_Action02.mp3")
        << sounds().back();
    // Changes the id in the machine's own config row, so the next sound is looked up in row 11, as
    // machineRow(10007) gives above.
    machine->getConfig()->gid = 10007;
    seconds(4);  // past the click-sound throttle
    machine->playNormalClickSound(0);
    EXPECT_EQ(sounds().back(), "Wine.mp3");
}

}  // namespace
