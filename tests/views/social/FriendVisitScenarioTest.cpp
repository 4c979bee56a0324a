// A round of visits on the virtual clock against the loopback game server, whose account engine keeps
// the sample players: from the rich sample farm to friend-a (a like, help on its waiting tree), on to
// friend-b and home again; the host comes back as it left, and the servers' farms keep what was done.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/SamplePlayers.h"
#include "engine/base/Array.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "model/Building.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "net/codec/MoxASObject.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/support/LoopbackGame.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/SampleContent.h"
#include "tests/views/social/FriendsFixture.h"
#include "ui/VisitViewTypes.h"
#include "ui/WindowManager.h"
#include "views/social/PlayerDetailDialog.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/TreeBuildLayer.h"
#include "world/TreeBuildManager.h"

namespace {

using devserver::GameChannel;

// friend-a's apple tree waiting for help.
constexpr int kWaitingTree = 309;
constexpr int kTreeX = 71;
constexpr int kTreeY = 62;

// What must come home unchanged of a building.
using BuildingFacts = std::tuple<int, int, int, int, int, int>;

std::vector<BuildingFacts> factsOf(const mox::Player& player) {
    std::vector<BuildingFacts> out;
    for (engine::Ref* object : player.buildList->snapshot()) {
        auto* b = static_cast<Building*>(object);
        out.emplace_back(b->gid, b->cid, b->tx, b->ty, b->status, b->productCID);
    }
    // A record read from the server comes sorted by object id.
    std::sort(out.begin(), out.end());
    return out;
}

class FriendVisitScenarioTest : public friends_test::FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        ASSERT_GT(devserver::seedSamplePlayers(store_, testsupport::servedFolder() + "players"), 3);
        loopback_.channel.setPlayerRecord(testsupport::sampleRecord("rich"));
        loopback_.channel.setServerTime(kNow);
        rules_.install();
        // Helping a friend's tree is the tree rules' command; its answer is scripted here.
        loopback_.channel.setHandler(50004, [](const GameChannel::Command& command) {
            mox::MoxASObject* reply = GameChannel::object(2);
            GameChannel::add(reply, "helpSucc", mox::MoxASObject::objectWithInt(1));
            GameChannel::add(reply, "bid", mox::MoxASObject::objectWithInt(std::stoi(command.args)));
            return reply;
        });
        ASSERT_TRUE(loopback_.connect());
        queue()->onConfigReadSucc();
        GameData::getInstance()->isInGame = true;
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++waitingOverlays_; }, "NOTIFIC_WAITING", nullptr);
    }
    void TearDown() override {
        FriendsFixture::TearDown();
        engine::MainThreadQueue::instance().drain();
    }

    // Frames of the map and the queue until every command has its answer.
    void settle() {
        for (int i = 0; i < 300 && (queue()->isAwaitingReply() || !queue()->getQueue().empty()); ++i) {
            queue()->tickForSubmitCommand();
            frames(1);
            testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(queue()->isAwaitingReply());
        loaded();
    }
    // The farms the server keeps.
    mox::Player* stored(const std::string& name) {
        return mox::Player::generateByAmf(GameChannel::recordFromBytes(store_.findByName(name)->farm),
                                          mox::Player::create());
    }
    // The commands the server received from the visits on, without the keep-alives.
    std::vector<std::string> received() const {
        std::vector<std::string> out;
        for (const std::string& text : loopback_.received()) {
            if (!text.starts_with("2|"))
                out.push_back(text);
        }
        return out;
    }

    testsupport::LoopbackGame loopback_;
    devserver::AccountStore store_;
    devserver::AccountRules rules_{loopback_.channel, "", &store_};
    int waitingOverlays_ = 0;
};

TEST_F(FriendVisitScenarioTest, VisitsLikesHelpAndTheWayHomeLeaveTheHostAsItWas) {
    grid_->initBuildList(rich_->buildList.get());
    settle();
    const std::vector<BuildingFacts> buildings = factsOf(*rich_);
    const int gold = rich_->gold, money = rich_->money, exp = rich_->exp;
    const int foods = rich_->getItems(101);
    const int likes = stored("friend-a")->benZanNum;

    EXPECT_EQ(FriendManager::getInstance()->visitOtherCityAction("friend-a", 1), 1);
    settle();
    EXPECT_EQ(waitingOverlays_, 0);  // a farm switch shows its own loading view
    mox::Player* friendA = GameData::getInstance()->getCurShowPlayer();
    ASSERT_NE(friendA, rich_);
    EXPECT_EQ(friendA->name, "friend-a");
    EXPECT_EQ(posted_, std::vector<std::string>{"VISIT_OTHER_CITY_SUCC"});
    engine::RefPtr<mox::Player> visited(friendA);

    FriendManager::getInstance()->friendDianZanAction("friend-a");
    auto* tree = dynamic_cast<TreeBuildLayer*>(grid_->getEntity(kTreeX, kTreeY));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->getBuilding()->gid, kWaitingTree);
    EXPECT_EQ(TreeBuildManager::getInstance()->treeHelpAction(tree), 1);
    settle();
    EXPECT_EQ(rich_->exp, exp + 1);

    FriendManager::getInstance()->visitOtherCityAction("friend-b", FriendManager::kToRoadsideShop);
    settle();
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer()->name, "friend-b");
    EXPECT_EQ(visited->getReferenceCount(), 1u);  // friend-a's farm went with the next visit

    FriendManager::getInstance()->backToHomeAction();
    settle();
    EXPECT_FALSE(GameData::getInstance()->isInVisit());
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    EXPECT_EQ(factsOf(*rich_), buildings);
    EXPECT_EQ(rich_->gold, gold);
    EXPECT_EQ(rich_->money, money);
    EXPECT_EQ(rich_->getItems(101), foods);
    EXPECT_TRUE(rich_->friendInfo->checkIsFriend("friend-a"));
    EXPECT_TRUE(rich_->friendInfo->checkIsFriend("SystemNPC"));
    EXPECT_EQ(posted_, (std::vector<std::string>{"VISIT_OTHER_CITY_SUCC", "VISIT_OTHER_CITY_SUCC",
                                                 "BACK_TO_HOME_SUCC"}));

    const std::vector<std::string> sent = received();
    const std::vector<std::string> expected = {"80007|friend-a", "80011|friend-a",
                                               "50004|309,uuid-friend-a-0003", "80007|friend-b", "2004|"};
    EXPECT_EQ(sent, expected);
    // rich had liked friend-a before: the server counts a like once a player.
    EXPECT_EQ(stored("friend-a")->benZanNum, likes);
}

// --- The visit HUD on the same round ---------------------------------------------------------------

class VisitHudScenarioTest : public FriendVisitScenarioTest {
protected:
    void press(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }
    void pressHud(int tag) { press(home_->getVisitLayer()->getButton(tag)); }
    PlayerDetailDialog* detail() const {
        for (engine::Node* child : windowLayer_->getChildren()) {
            if (auto* dialog = dynamic_cast<PlayerDetailDialog*>(child))
                return dialog;
        }
        return nullptr;
    }
    // Arrived at a roadside shop: the player closes what opened there.
    void arrive() {
        settle();
        WindowManager::getInstance()->removeAllWindow();
    }
};

TEST_F(VisitHudScenarioTest, TheHudWalksTheFriendsShowsDetailsLikesAndAsksAndTheServerKeepsIt) {
    using namespace visit_view;
    grid_->initBuildList(rich_->buildList.get());
    settle();
    GameData::getSystemConfig()->showPlayerDetail = 1;
    VisitHomeMenuLayer* hud = home_->getVisitLayer();
    EXPECT_FALSE(hud->isVisible());
    const int likes = stored("stranger-d")->benZanNum;

    FriendManager::getInstance()->visitOtherCityAction("friend-a", FriendManager::kToAchievementBoard);
    settle();
    ASSERT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->getPreviousFriend(), "");
    EXPECT_EQ(hud->getNextFriend(), "friend-b");
    pressHud(kHeadButton);  // the farm on screen: at once
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getNameLabel()->getString(), "Apple Farm");
    press(detail()->getPanel()->getChildByTag(PlayerDetailDialog::kMenuTag)->getChildByTag(0));
    EXPECT_EQ(detail(), nullptr);

    pressHud(kNextButton);
    arrive();
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer()->name, "friend-b");
    EXPECT_EQ(hud->getPreviousFriend(), "friend-a");
    EXPECT_EQ(hud->getNextFriend(), "SystemNPC");
    pressHud(kNextHead);
    arrive();
    EXPECT_TRUE(GameData::getInstance()->getCurShowPlayer()->isNpcPlayer());
    EXPECT_FALSE(hud->getButton(kLikeButton)->isVisible());
    EXPECT_FALSE(hud->getButton(kNextButton)->isEnabled());

    // The host's own details from a visited farm come from the server, into the host itself.
    WindowManager::getInstance()->showPlayerDetailWindow(rich_->name);
    settle();
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getShownPlayer(), rich_);
    EXPECT_EQ(detail()->valueText(1), "5");
    FriendManager::getInstance()->backToHomeAction();
    settle();
    EXPECT_FALSE(hud->isVisible());

    FriendManager::getInstance()->visitOtherCityAction("stranger-d", FriendManager::kToAchievementBoard);
    settle();
    EXPECT_EQ(hud->getNextFriend(), "");  // not a friend: no neighbours
    pressHud(kLikeButton);
    pressHud(kAddFriendButton);
    settle();
    FriendManager::getInstance()->backToHomeAction();
    settle();

    const std::vector<std::string> expected = {
        "80007|friend-a", "80007|friend-b",   "80007|SystemNPC",  "80010|farmer-rich",
        "2004|",          "80007|stranger-d", "80011|stranger-d", "80001|stranger-d",
        "2004|"};
    EXPECT_EQ(received(), expected);
    // What the server kept: the like counted once, the request waiting on stranger-d's farm.
    mox::Player* strangerD = stored("stranger-d");
    EXPECT_EQ(strangerD->benZanNum, likes + 1);
    ASSERT_NE(strangerD->friendInfo, nullptr);
    EXPECT_TRUE(strangerD->friendInfo->checkIsReqFriend(rich_->name));
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
}

}  // namespace
