// Levels 4 and 5 of the tutorial. Their checks on sample farms: each level starts at entry until its
// own tutorial bit is set, and a farm without what the script shows ends it at once. Then both scripts
// played whole in the launched game on the loopback servers, from fixture farms the server hands the
// new guest, with taps only where the guide points: the account engine applies every command, and a
// second log-in finds the bits, so the script does not come again.
#include "onboarding/TutoCartAndVisitLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "tests/app/StartUpFixture.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/support/SampleContent.h"
#include "ui/WindowLayer.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/SystemOrderView.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr int kOrderBoard = 1009;
constexpr int kFirstVisitorBit = 1;
constexpr int kCartBit = 2;
constexpr int kVisitBit = 4;

// --- The checks --------------------------------------------------------------------------------------

class TutoCartAndVisitChecksTest : public tuto_test::TutoFixture {
protected:
    // The rich sample farm has the order board with its cart and the minister among its friends.
    void SetUp() override {
        TutoFixture::SetUp();
        loadFarm("rich");
    }
};

TEST_F(TutoCartAndVisitChecksTest, EachLevelStartsUntilItsOwnBitIsSetAndEndsWithoutWhatItShows) {
    struct Case {
        const char* farm;
        int level;
        int bits;
        std::function<void(mox::Player&)> change;
        int subStage;
        int stepId;
    };
    auto noBoard = [](mox::Player& p) { p.buildList->removeObject(p.getBuildByCid(kOrderBoard)); };
    auto noMinister = [](mox::Player& p) { p.friendInfo->removeFriend("SystemNPC"); };
    const std::vector<Case> cases = {
        {"4, no bits", 4, 0, nullptr, 301, 301},
        {"4, the other bits", 4, kFirstVisitorBit | kVisitBit, nullptr, 301, 301},
        {"4, its bit", 4, kCartBit, nullptr, 0, 301},
        {"4, every bit", 4, 7, nullptr, 0, 301},
        {"4 without its order board", 4, 0, noBoard, 0, 0},
        {"5, no bits", 5, 0, nullptr, 401, 401},
        {"5, the other bits", 5, kFirstVisitorBit | kCartBit, nullptr, 401, 401},
        {"5, its bit", 5, kVisitBit, nullptr, 0, 0},
        {"5 without the minister's farm among the friends", 5, 0, noMinister, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.farm);
        TearDown();
        SetUp();
        host_->level = c.level;
        host_->tutoStage = c.bits;
        if (c.change)
            c.change(*host_);
        tuto_->checkTuto(false);
        EXPECT_EQ(tuto_->subStage, c.subStage);
        EXPECT_EQ(tuto_->stepId, c.stepId);
        const bool runs = c.subStage > 0;
        EXPECT_EQ(tuto_->levelScript, runs ? c.level : 0);
        // A script that ends leaves no claimed screen behind.
        EXPECT_EQ(tuto_->touchMode, runs ? TutoLayer::kTouchesClaimed : TutoLayer::kTouchesPass);
    }
}

// The farm on screen at step 405 is the visited one; without a roadside shop there is nothing to point at.
TEST_F(TutoCartAndVisitChecksTest, AFarmWithoutARoadsideShopEndsTheVisitAtItsShopStep) {
    host_->level = 5;
    host_->tutoStage = 0;
    tuto_->checkTuto(false);
    ASSERT_EQ(tuto_->stepId, 401);
    host_->buildList->removeObject(host_->getBuildByCid(1003));
    tuto_->stepId = 404;
    tuto_->next(false);
    EXPECT_EQ(tuto_->subStage, 0);
    EXPECT_EQ(tuto_->levelScript, 0);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
}

// --- Both scripts in the launched game ---------------------------------------------------------------

template <typename T>
T* findNode(engine::Node* root, const std::function<bool(T&)>& match = nullptr) {
    if (!root)
        return nullptr;
    if (auto* node = dynamic_cast<T*>(root); node && (!match || match(*node)))
        return node;
    for (engine::Node* child : root->getChildren()) {
        if (T* found = findNode<T>(child, match))
            return found;
    }
    return nullptr;
}

class TutoCartAndVisitScenarioTest : public StartUpFixture {
protected:
    // The new player's farm at the level with the tutorial bits (the first visitor's order done), and
    // for the visit the friends of the rich sample farm, the minister among them.
    void serveFarm(int level, int bits, bool withFriends) {
        mox::MoxASObject* record = server_->channel().playerRecordCopy();
        GameConfig::setMember(record, "level", mox::MoxASObject::objectWithInt(level));
        GameConfig::setMember(record, "tutoStage", mox::MoxASObject::objectWithInt(bits));
        if (withFriends) {
            mox::MoxASObject* rich = testsupport::sampleRecord("rich");
            for (const char* key : {"friendInfo", "simpleFriendMap"})
                GameConfig::setMember(record, key, rich->valueForKey(key));
        }
        server_->channel().setPlayerRecord(record);
    }
    void intoTheGame() {
        freshToTheChoice();
        newGuestIntoTheGame();
        uuid_ = GameData::getInstance()->getPlayer()->uuid;
    }

    static TutoLayer* tuto() { return GameView::getInstance()->getTutoLayer(); }
    static HomeLayer* home() { return GameView::getInstance()->getHomeLayer(); }
    static mox::GridLayer* grid() { return GameView::getInstance()->getGridLayer(); }
    static engine::Node* windows() { return GameView::getInstance()->getWindowLayer(); }
    static mox::Player* host() { return GameData::getInstance()->getPlayer(); }
    static bool onScreen(engine::Node* node, const char* key) {
        return tuto_test::TutoFixture::shows(node, getLocalizedString(key, key));
    }
    static bool guideSays(const char* key) { return tuto()->npcNode && onScreen(tuto()->npcNode, key); }
    static engine::Point centreOf(const engine::Rect& area) {
        return area.origin + engine::Point(area.size.width / 2, area.size.height / 2);
    }
    static engine::Point screenCentre() {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        return {size.width / 2, size.height / 2};
    }
    // Where the map shows a building: the centre of its layer, on screen.
    static engine::Point onScreenAt(BuildingLayer* layer) {
        EXPECT_NE(layer, nullptr);
        if (!layer)
            return {};
        const engine::Size size = layer->getContentSize();
        return layer->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    BuildingLayer* layerOf(const mox::Player& farm, int kind) {
        Building* building = farm.getBuildByCid(kind);
        return building ? grid()->getEntity(building->tx, building->ty) : nullptr;
    }

    // The tutorial's commands the server received, in order.
    std::vector<std::string> tutorialCommands() const {
        std::vector<std::string> out;
        for (const std::string& text : commands()) {
            if (text.starts_with("2007|") || text.starts_with("2008|") || text.starts_with("80007|") ||
                text.starts_with("2004|"))
                out.push_back(text);
        }
        return out;
    }
    bool serverReceived(const std::string& text) {
        return runUntil([&] { return sent(text); });
    }
    // The farm the server keeps for the account, read as a player.
    mox::Player* storedFarm() {
        return mox::Player::generateByAmf(
            devserver::GameChannel::recordFromBytes(server_->accounts().findByUuid(uuid_)->farm),
            mox::Player::create());
    }
    // The game starts again on the device: the saved account logs in and finds the farm the server
    // kept; the level's script must not start again.
    void restartFindsTheBits(int bits) {
        EXPECT_EQ(storedFarm()->tutoStage, bits);
        relaunch();
        ASSERT_TRUE(runUntilInGame());
        EXPECT_EQ(host()->tutoStage, bits);
        EXPECT_EQ(tuto()->subStage, 0);
        EXPECT_EQ(tuto()->levelScript, 0);
        EXPECT_EQ(tuto()->touchMode, TutoLayer::kTouchesPass);
    }

    std::string uuid_;
};

TEST_F(TutoCartAndVisitScenarioTest, TheCartDrivesInTheBoardOpensAndTheBitOutlivesARestart) {
    serveFarm(4, kFirstVisitorBit, false);
    intoTheGame();
    ASSERT_EQ(tuto()->subStage, 301);
    // Left during the drive, the script comes again at the next entry.
    relaunch();
    ASSERT_TRUE(runUntilInGame());
    ASSERT_EQ(tuto()->subStage, 301);
    ASSERT_EQ(tuto()->levelScript, 4);
    MoveAbleSprite* cart = MoveAbleManager::getInstance()->getCarSp();
    ASSERT_NE(cart, nullptr);
    EXPECT_TRUE(cart->isMoving());
    EXPECT_FLOAT_EQ(grid()->getScrollView()->getZoomScale(), 1.0f);

    // Taps during the drive are swallowed; the cart's arrival shows the minister's news.
    tap(screenCentre());
    EXPECT_EQ(tuto()->stepId, 301);
    ASSERT_TRUE(runUntil([] { return onScreen(tuto()->dialogNode, "TutoDialog:showSystem:2"); }));
    EXPECT_FALSE(cart->isMoving());
    // The camera followed it to the order board.
    Building* board = host()->getBuildByCid(kOrderBoard);
    ASSERT_NE(board, nullptr);
    const engine::Point boardView =
        GameMapUtil::getScreenPositionByTileRect(engine::Rect(board->tx + 2, board->ty - 3, 1, 1), 1);
    EXPECT_NEAR(boardView.x, screenCentre().x, 2);
    EXPECT_NEAR(boardView.y, screenCentre().y, 2);

    tap(screenCentre());
    EXPECT_EQ(tuto()->stepId, 302);
    EXPECT_TRUE(guideSays("TutoDialog:302_1"));
    stepSeconds(1);  // the zoom onto the board
    tap(onScreenAt(layerOf(*host(), kOrderBoard)));
    EXPECT_NE(findNode<SystemOrderView>(windows()), nullptr);
    EXPECT_EQ(tuto()->subStage, 0);
    EXPECT_EQ(tuto()->touchMode, TutoLayer::kTouchesPass);
    EXPECT_EQ(host()->tutoStage, kFirstVisitorBit | kCartBit);

    ASSERT_TRUE(serverReceived("2007|3"));
    EXPECT_EQ(tutorialCommands(), (std::vector<std::string>{"2008|34,301", "2008|34,302", "2007|3"}));
    restartFindsTheBits(3);
}

// The visit from its invitation to the way home. The last tap is on the home button, or off it: then
// the script ends all the same and the player stays on the minister's farm.
class TutoCartAndVisitWayHomeTest : public TutoCartAndVisitScenarioTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(TutoCartAndVisitWayHomeTest, LeadsToTheMinistersShopAndTheLastTapDecidesTheWayHome) {
    const bool onTheHomeButton = GetParam();
    serveFarm(5, kFirstVisitorBit | kCartBit, true);
    intoTheGame();
    ASSERT_EQ(tuto()->subStage, 401);
    EXPECT_TRUE(onScreen(tuto()->dialogNode, "TutoDialog:401_1"));

    tap(screenCentre());
    ASSERT_EQ(tuto()->stepId, 402);
    EXPECT_TRUE(guideSays("TutoDialog:402_1"));
    const engine::Rect friendsButton = home()->getFriendBtnArea();
    tap(screenCentre());  // off the friends button: nothing
    EXPECT_EQ(tuto()->stepId, 402);
    tap(centreOf(friendsButton));
    ASSERT_EQ(tuto()->stepId, 403);
    stepSeconds(0.5);

    // The friends window points at the minister's farm; its entry starts the visit.
    auto* window = findNode<FriendView>(windows());
    ASSERT_NE(window, nullptr);
    FriendItem* minister = findNode<FriendItem>(
        window, [](FriendItem& item) { return item.isVisible() && item.getName() == "SystemNPC"; });
    ASSERT_NE(minister, nullptr);
    EXPECT_NE(minister->getArrow(), nullptr);
    tapNode(minister);
    ASSERT_TRUE(runUntil([] { return tuto()->stepId == 404; }));
    EXPECT_TRUE(GameData::getInstance()->isInVisit());
    mox::Player* visited = GameData::getInstance()->getCurShowPlayer();
    EXPECT_EQ(visited->name, "SystemNPC");
    EXPECT_EQ(findNode<FriendView>(windows()), nullptr);
    // The arrival at a shop opens no roadside window while the script runs.
    EXPECT_EQ(findNode<LuBianXiaoDianView>(windows()), nullptr);
    EXPECT_TRUE(onScreen(tuto()->dialogNode, "TutoDialog:404_1"));

    tap(screenCentre());
    ASSERT_EQ(tuto()->stepId, 405);
    EXPECT_TRUE(guideSays("TutoDialog:405_1"));
    tap(onScreenAt(layerOf(*visited, 1003)));
    ASSERT_EQ(tuto()->stepId, 406);
    auto* shop = findNode<LuBianXiaoDianView>(windows());
    ASSERT_NE(shop, nullptr);

    // Its close button closes every window inside its own callback, and the script goes on.
    tapNode(shop->getButton(LuBianXiaoDianView::kCloseTag));
    ASSERT_EQ(tuto()->stepId, 407);
    EXPECT_EQ(findNode<LuBianXiaoDianView>(windows()), nullptr);
    EXPECT_EQ(host()->tutoStage, kFirstVisitorBit | kCartBit | kVisitBit);
    EXPECT_TRUE(guideSays("TutoDialog:407_1"));

    const engine::Rect homeButton = home()->getShopBtnArea();
    tap(onTheHomeButton ? centreOf(homeButton) : screenCentre());
    EXPECT_EQ(tuto()->subStage, 0);
    EXPECT_EQ(tuto()->touchMode, TutoLayer::kTouchesPass);
    std::vector<std::string> expected = {"2008|34,402", "80007|SystemNPC", "2008|34,404", "2007|7",
                                         "2008|34,407"};
    if (onTheHomeButton) {
        ASSERT_TRUE(runUntil([] { return !GameData::getInstance()->isInVisit(); }));
        expected.push_back("2004|");
    } else {
        ASSERT_TRUE(serverReceived("2007|7"));
        stepSeconds(5);
        EXPECT_TRUE(GameData::getInstance()->isInVisit());
        // The visit HUD, held back during the script, shows the farm again.
        EXPECT_TRUE(findNode<VisitHomeMenuLayer>(home())->isVisible());
        // The HUD's own home button takes the player home now.
        tap(centreOf(homeButton));
        ASSERT_TRUE(runUntil([] { return !GameData::getInstance()->isInVisit(); }));
        expected.push_back("2004|");
    }
    ASSERT_TRUE(runUntil([&] { return tutorialCommands().size() >= expected.size(); }));
    EXPECT_EQ(tutorialCommands(), expected);
    restartFindsTheBits(7);
}

INSTANTIATE_TEST_SUITE_P(LastTap, TutoCartAndVisitWayHomeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnTheHomeButton" : "OffTheHomeButton";
                         });

}  // namespace
