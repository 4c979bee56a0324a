/*
 * Drives fruit trees through growing, harvest, withering, a friend's help, speed-up and removal.
 * The tests put a tree layer on the map in a chosen status, act on it by a tap, a dragged tool or
 * a speed-up, then check its record, the player's stock, the queued messages and the clip shown.
 * An action changes the record at once, while the clip and the steps from idle to producing and
 * from producing to ripe follow in the next frames, so frames are stepped before those are
 * checked.
 */
#include "world/TreeBuildManager.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "model/PlayerRecord.h"
#include "model/TreeActions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/KindsFixture.h"
#include "world/GameMapUtil.h"
#include "world/ItemSelectListLayer.h"
#include "world/OperateLayer.h"
#include "world/TreeBuildLayer.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kAppleTree = 10020;  // apples 501 (3 hours, a stage at 1.5 hours); 2 x 2
constexpr int kApple = 501;
constexpr int kBasket = 903;
constexpr int kShovel = 703;

class TreeBuildManagerTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        // The player comes first, because the granary below is built for him; without it the
        // harvests would have no known capacity to run into.
        player_ = farmer();
        building(1001, 2, 53, 51, player_);  // a granary of 50
    }

    // Makes an apple tree's record and its layer in one go. Without an owner it belongs to the
    // home player; the visitor tests pass the friend instead. Trees cover 2 x 2 cells, so several
    // in one test need positions at least two cells apart.
    TreeBuildLayer* tree(int objectId, int status, int x = 63, int y = 62, mox::Player* owner = nullptr) {
        Building* record = building(kAppleTree, objectId, x, y, owner ? owner : player_);
        record->status = status;
        record->productCID = kApple;
        record->productTotal = 1;
        // Sown 20000 s ago, well past the 10800 s (3 hours) apples take. Tests that need time left
        // on the fruit set a later productTime themselves.
        record->productTime = static_cast<int>(GameData::getInstance()->secondNow()) - 20000;
        return place<TreeBuildLayer>(record);
    }
    static const char* clipOf(TreeBuildLayer* layer) {
        return layer->getTreeClip() ? layer->getTreeClip()->getName().c_str() : "";
    }
    // Reads the tool strip as a finger would, from left to right. It probes two slots, so the list
    // has at most two ids; a missing overlay or a hidden strip gives an empty list.
    std::vector<int> stripItems() {
        std::vector<int> ids;
        OperateLayer* overlay = home_->getOperateLayer();
        if (!overlay || !overlay->getStrip()->isVisible())
            return ids;
        for (const engine::Point& at : {engine::Point(50, 0), engine::Point(150, 0)}) {
            ItemSelectListLayer* strip = overlay->getStrip();
            // The hit test takes a world position, so the slot's local point is converted first.
            const int id = strip->inTouchItem(strip->convertToWorldSpace(at + engine::Point(0, 80)));
            if (id > 0)
                ids.push_back(id);
        }
        return ids;
    }
    // Whether a tree layer of the object id stands in the map's entity layer.
    bool onMap(int objectId) const {
        // Searches the layers themselves and not the grid's cells: a removed tree leaves its cell
        // at once, but its layer stays until the clear clip ends. Matching by id also works once
        // the layer is gone and a pointer to it is no longer usable.
        for (engine::Node* child : grid_->getEntityLayer()->getChildren()) {
            auto* layer = dynamic_cast<TreeBuildLayer*>(child);
            if (layer && layer->getBuilding() && layer->getBuilding()->gid == objectId)
                return true;
        }
        return false;
    }
    // Sent at once: nothing waits in the queue, a batch went out.
    static bool sentAtOnce(int sequenceBefore) {
        // The sequence goes up by one for a batch, so the caller must read it before the action.
        // An empty queue alone would also fit an action that sent nothing.
        DataManager* queue = GameData::getInstance()->getDataManager();
        return queue->getQueue().empty() && queue->getSequence() == sequenceBefore + 1;
    }

    mox::Player* player_ = nullptr;
};

TEST_F(TreeBuildManagerTest, SixHarvestsShowHarvestThriceThenTheLastThree) {
    GameConfig::getRow<BuildingConfig>(kAppleTree)->capacity = "1:6";  // six harvests, one round
    TreeBuildLayer* apple = tree(30, Building::kRipe);
    EXPECT_EQ(apple->getManager(), TreeBuildManager::getInstance());
    std::vector<std::string> shown;
    for (int harvest = 1; harvest <= 6; ++harvest) {
        frames(1);
        // Stored as a string of its own, because the clip changes with the following harvests. The
        // last three count up as the harvests run out: with 3 of 6 left it is harvest1, with 1
        // left harvest3.
        shown.emplace_back(clipOf(apple));
        EXPECT_EQ(apple->optByItemConfig(item(kBasket), 0),
                  harvest < 6 ? BuildingManager::kOperated : BuildingManager::kStopDrag);
        // The same tree again within 0.8 s: nothing.
        EXPECT_EQ(apple->optByItemConfig(item(kBasket), 0), BuildingManager::kNothingDone);
        // Longer than the 0.8 s pause, so the next round of the loop is accepted again.
        seconds(0.9);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"harvest", "harvest", "harvest", "harvest1", "harvest2",
                                               "harvest3"}));
    // Six messages for twelve attempts: the repeated one in each round queued nothing.
    EXPECT_EQ(queued(), std::vector<std::string>(6, "50000|30"));
    EXPECT_EQ(player_->getItems(kApple), 6);
    EXPECT_EQ(apple->getStatus(), Building::kWithered) << "the last round's last harvest";
    frames(1);
    EXPECT_STREQ(clipOf(apple), "withered");
}

TEST_F(TreeBuildManagerTest, ADragOverTwoTreesHarvestsBothAndRoundsRunOut) {
    TreeBuildLayer* first = tree(30, Building::kRipe);
    TreeBuildLayer* second = tree(31, Building::kRipe, 65, 62);
    // A tree past its row's rounds withers for good, where the one on its last round in the test
    // above only withers and can still be helped.
    second->getBuilding()->productTotal = 3;  // beyond the two rounds of the row
    second->getBuilding()->collectNum = 1;
    // No time passes between these two harvests: the pause holds for each tree by itself, so a
    // drag can go straight on to the next one.
    EXPECT_EQ(first->optByItemConfig(item(kBasket), 0), BuildingManager::kOperated);
    EXPECT_EQ(second->optByItemConfig(item(kBasket), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(second->getStatus(), Building::kWitheredForGood);
    // A full round of the first starts the next.
    first->getBuilding()->collectNum = 2;
    seconds(0.9);
    EXPECT_EQ(first->optByItemConfig(item(kBasket), 0), BuildingManager::kOperated);
    EXPECT_EQ(first->getStatus(), Building::kIdle);
    // The harvest leaves the tree idle; the frames then start round 2 and set it producing.
    frames(2);
    EXPECT_EQ(first->getStatus(), Building::kProducing);
    EXPECT_EQ(first->getBuilding()->productTotal, 2);
    EXPECT_STREQ(clipOf(first), "wait1");
    // Only the basket harvests; a full granary stops the drag and the tree stays ripe.
    TreeBuildLayer* third = tree(32, Building::kRipe, 67, 62);
    EXPECT_EQ(third->optByItemConfig(item(kShovel), 0), BuildingManager::kNothingDone);
    // Together with the apples already picked, 48 more goods leave no room in the granary of 50.
    give(player_, 101, 48);
    seconds(0.9);
    EXPECT_EQ(third->optByItemConfig(item(kBasket), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(third->getStatus(), Building::kRipe);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"capacity1"}));
}

// A fruit whose row gives more growth stages than the three names shows the last one.
TEST_F(TreeBuildManagerTest, TreeGrowthStagesAboveThreeShowWait3) {
    ItemConfig* apple = item(kApple);
    apple->states = engine::Array::create();
    for (int threshold : {10, 20, 30, 40})
        apple->states->addObject(engine::Integer::create(threshold));
    TreeBuildLayer* growing = tree(30, Building::kProducing);
    // 15 s is past the threshold of 10 but not of 20, which makes stage 2. Taking off 40 more
    // below gives 55 s, past all four thresholds.
    growing->getBuilding()->productTime = static_cast<int>(GameData::getInstance()->secondNow()) - 15;
    frames(1);
    EXPECT_STREQ(clipOf(growing), "wait2");
    growing->getBuilding()->productTime -= 40;
    frames(1);
    // Makes sure the stage really lies above three; at stage 3 itself the clip would be wait3
    // anyway.
    ASSERT_GT(growing->getBuilding()->getFoodStage(), 3);
    EXPECT_STREQ(clipOf(growing), "wait3");
    // The preview of the shop: stage 1 without a record.
    auto* preview = dynamic_cast<TreeBuildLayer*>(
        BuildingManager::createBuildByConfig(GameConfig::getRow<BuildingConfig>(kAppleTree)));
    preview->initWithBuildConfig(GameConfig::getRow<BuildingConfig>(kAppleTree));
    EXPECT_STREQ(clipOf(preview), "wait1");
}

TEST_F(TreeBuildManagerTest, TapsAtHomeOfferTheToolsOfTheStatus) {
    tree(30, Building::kRipe)->onClick({});
    EXPECT_EQ(stripItems(), (std::vector<int>{kBasket}));
    EXPECT_TRUE(played("Tree.mp3"));
    tree(31, Building::kWithered, 65, 62)->onClick({});
    EXPECT_EQ(stripItems(), (std::vector<int>{kShovel, ItemConfig::kAskForHelp}));
    tree(32, Building::kWitheredForGood, 67, 62)->onClick({});
    EXPECT_EQ(stripItems(), (std::vector<int>{kShovel}));
    // No frame runs before this tap, so the tree still counts as producing although its fruit has
    // had 20000 s.
    tree(33, Building::kProducing, 69, 62)->onClick({});
    EXPECT_TRUE(home_->getCreateTimeView());
    // Taps only offer tools or the countdown; messages wait for a tool to be used.
    EXPECT_TRUE(queued().empty());
}

TEST_F(TreeBuildManagerTest, AWitheredTreeAsksForHelpAtOnce) {
    TreeBuildLayer* withered = tree(30, Building::kWithered);
    // Read before the request, since the check compares against the number before the batch.
    const int sequence = GameData::getInstance()->getDataManager()->getSequence();
    EXPECT_EQ(withered->optByItemConfig(item(ItemConfig::kAskForHelp), 0), BuildingManager::kOperated);
    EXPECT_EQ(withered->getStatus(), Building::kWaitingForHelp);
    EXPECT_TRUE(sentAtOnce(sequence));
    frames(1);
    EXPECT_TRUE(withered->getNeedHelpSprite());
    // Waiting for help has no clip of its own: the sign is added over the withered tree.
    EXPECT_STREQ(clipOf(withered), "withered");
}

TEST_F(TreeBuildManagerTest, AVisitorHelpsATreeThatWaitsForHelp) {
    mox::Player* friendFarm = mox::Player::create();
    friendFarm->uuid = "uuid-friend";
    GameData::getInstance()->setVisitedPlayer(friendFarm);
    TreeBuildLayer* waiting = tree(30, Building::kWaitingForHelp, 63, 62, friendFarm);
    TreeBuildLayer* ripe = tree(31, Building::kRipe, 65, 62, friendFarm);
    // On a friend's farm a ripe tree ignores the tap: no tools and no sound, so a visitor can't
    // harvest it.
    ripe->onClick({});
    EXPECT_FALSE(home_->getOperateLayer());
    EXPECT_TRUE(sounds().empty());
    // The help sign appears with a frame, but the tap below removes it at once, without another
    // one.
    frames(1);
    ASSERT_TRUE(waiting->getNeedHelpSprite());
    const int sequence = GameData::getInstance()->getDataManager()->getSequence();
    waiting->onClick({});
    EXPECT_EQ(waiting->getStatus(), Building::kIdle);
    EXPECT_FALSE(waiting->getNeedHelpSprite());
    EXPECT_TRUE(sentAtOnce(sequence));
    // Help is counted for the visiting player, not the farm's owner, and under the tree's kind,
    // not its object id.
    EXPECT_EQ(player_->getPlayerOptTimes(TreeActions::kHelpOperation, kAppleTree), 1);
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

// The farm's uuid came from the server: one that would add a field is not sent.
TEST_F(TreeBuildManagerTest, AVisitedFarmsUuidThatCouldAddAFieldIsNotSent) {
    mox::Player* friendFarm = mox::Player::create();
    friendFarm->uuid = "uuid,1|10006|3";
    GameData::getInstance()->setVisitedPlayer(friendFarm);
    TreeBuildLayer* waiting = tree(30, Building::kWaitingForHelp, 63, 62, friendFarm);
    const int sequence = GameData::getInstance()->getDataManager()->getSequence();
    waiting->onClick({});
    // The refusal comes before any change: the tree goes on waiting, so the map doesn't show help
    // the server never heard of.
    EXPECT_EQ(waiting->getStatus(), Building::kWaitingForHelp);
    EXPECT_EQ(GameData::getInstance()->getDataManager()->getSequence(), sequence);
}

TEST_F(TreeBuildManagerTest, TheOwnerConfirmsTheHelpThenThanksTheFriend) {
    mox::Player* rich = sampleHost("rich");
    mox::GridLayer* grid = grid_;
    // Builds the layers from the sample farm's records, so the tree comes with the helper and help
    // time stored there.
    grid->initBuildList(rich->buildList.get());
    auto* helped = dynamic_cast<TreeBuildLayer*>(grid->getEntity(63, 65));  // tree 126, helped by friend-a
    ASSERT_TRUE(helped);
    ASSERT_EQ(helped->getStatus(), Building::kHelped);
    // The first tap confirms the help and queues 50005; the letter, 50006, needs a tap of its own
    // once the tree is producing again.
    helped->onClick({});
    EXPECT_EQ(helped->getStatus(), Building::kIdle);
    EXPECT_EQ(queued(), (std::vector<std::string>{"50005|126"}));
    frames(2);
    ASSERT_EQ(helped->getStatus(), Building::kProducing);
    EXPECT_TRUE(helped->getHelperLayer()) << "the badge while the thanks may be sent";
    // During the thanks period a tap sends the letter, naming the friend as the friend list knows her.
    seconds(4);  // past the click-sound throttle
    helped->onClick({});
    EXPECT_EQ(queued(), (std::vector<std::string>{"50005|126", "50006|126"}));
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"A thank-you letter went to Apple Farm"}));
    EXPECT_FALSE(home_->getCreateTimeView());
    helped->onClick({});
    EXPECT_TRUE(home_->getCreateTimeView()) << "the next tap opens the countdown";
    // The letter goes out once: this tap added no third message.
    EXPECT_EQ(queued().size(), 2u);
    // A helper the friend list does not know is a guest.
    helped->getBuilding()->helperName = "somebody";
    // A help time of now makes a letter due again after the first one was sent.
    helped->getBuilding()->helpTime = GameData::getInstance()->secondNow();
    helped->onClick({});
    EXPECT_EQ(tips_->tips.back(), "A thank-you letter went to Guset");
}

TEST_F(TreeBuildManagerTest, RemovalSpendsTheToolAndTheClearClipTakesTheLayer) {
    TreeBuildLayer* withered = tree(30, Building::kWitheredForGood);
    // With a shovel in stock the removal goes through directly; without one the purchase window
    // would open, as in the next test.
    give(player_, kShovel, 1);
    const int exp = player_->exp;
    EXPECT_EQ(withered->optByItemConfig(item(kShovel), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(queued(), (std::vector<std::string>{"50002|30"}));
    EXPECT_EQ(player_->getItems(kShovel), 0);
    EXPECT_EQ(player_->exp, exp + 8);
    // The record and the grid cell are gone at once, so the ground is free while the clip still
    // plays.
    EXPECT_EQ(player_->getBuildByOid(30), nullptr);
    EXPECT_EQ(grid_->getEntity(63, 62), nullptr);
    // Has to hold before going on, because the clip is read from this layer next.
    ASSERT_TRUE(onMap(30)) << "the layer stays for its clip";
    seconds(0.6);
    EXPECT_STREQ(clipOf(withered), "clear");
    // The clip's round ends inside its own update and takes the layer off the map: under the
    // sanitizer, nothing it held may be used after that.
    seconds(1);
    EXPECT_FALSE(onMap(30));
    frames(2);
}

// The removal gate's callback may run after a purchase: by then the tree may be gone or another farm
// shown.
TEST_F(TreeBuildManagerTest, DeferredRemovalDoesNothingOnceTheTreeIsGoneOrAnotherFarmIsShown) {
    TreeBuildLayer* withered = tree(30, Building::kWithered);
    EXPECT_EQ(withered->optByItemConfig(item(kShovel), 0), BuildingManager::kStopDrag);
    ASSERT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    EXPECT_EQ(windows_->needOf(kShovel), 1);
    // Kept so the test can run the callback at moments of its choosing, as a late purchase would.
    auto bought = windows_->lastCallback;
    give(player_, kShovel, 1);  // the purchase
    // The shovel is there now, but another farm is shown, so the first call must leave the tree
    // alone.
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    bought(1);
    GameData::getInstance()->setVisitedPlayer(nullptr);
    // Revived meanwhile (confirmed help): no longer withered.
    withered->getBuilding()->status = Building::kIdle;
    bought(1);
    EXPECT_TRUE(queued().empty());
    // Neither refused call spent the shovel.
    EXPECT_EQ(player_->getItems(kShovel), 1);
    withered->getBuilding()->status = Building::kWithered;
    // With the own farm shown and the tree withered again, the same callback removes it, which
    // proves that the two calls before were stopped by their conditions.
    bought(1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"50002|30"}));
}

TEST_F(TreeBuildManagerTest, SpeedUpMovesTheFruitOn) {
    TreeBuildLayer* growing = tree(30, Building::kProducing);
    // 10000 of 10800 s have passed, which leaves 800 s. A started unit of 900 s counts in full, so
    // the price is 1.
    growing->getBuilding()->productTime = static_cast<int>(GameData::getInstance()->secondNow()) - 10000;
    player_->money = 5;  // 800 s left at 900 s a unit: 1
    EXPECT_EQ(growing->getManager()->speedUpProduct(growing, 0), BuildingManager::kOperated);
    EXPECT_EQ(player_->money, 4);
    EXPECT_EQ(queued(), (std::vector<std::string>{"50001|30"}));
    // The speed-up only moves the fruit's time; the tree turns ripe in the next frame.
    frames(1);
    EXPECT_EQ(growing->getStatus(), Building::kRipe);

    // Short of premium money: the purchase window, and nothing spent, moved or sent.
    TreeBuildLayer* poor = tree(31, Building::kProducing, 66, 58);
    const int sown = static_cast<int>(GameData::getInstance()->secondNow()) - 10000;
    poor->getBuilding()->productTime = sown;
    player_->money = 0;
    EXPECT_EQ(poor->getManager()->speedUpProduct(poor, 0), BuildingManager::kNothingDone);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMoney"});
    EXPECT_EQ(player_->money, 0);
    EXPECT_EQ(poor->getBuilding()->productTime, sown);
    // Still only the first tree's message.
    EXPECT_EQ(queued(), (std::vector<std::string>{"50001|30"}));
    // A frame would ripen the tree if its time had been moved after all.
    frames(1);
    EXPECT_EQ(poor->getStatus(), Building::kProducing);
}

}  // namespace
