// The friends window against the loopback game server, whose account engine keeps the sample players:
// each command a tab sends is applied to the stored accounts (so a restart shows it), impossible ones
// are refused with error 5, and the answers come back into the tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/FriendRules.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/NameList.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerFriendInfo.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "tests/views/social/FriendWindowFixture.h"
#include "ui/SecondOptConfirmWindow.h"
#include "views/social/CommunityView.h"
#include "views/social/FindFriendView.h"
#include "views/social/FriendAddConfirmView.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendOptConfirm.h"
#include "views/social/FriendOptView.h"
#include "views/social/HomeVisitView.h"
#include "views/social/MyFriendView.h"
#include "views/social/SystemRecommendFriend.h"

namespace {

// Drives the friends window by taps, with the loopback server answering, and checks each exchange
// from three sides: the command text that went out, the live host_ and the records the server
// stores. SetUp connects the server before the window opens, so the window's first commands
// already have a receiver. A test then picks a page through tab(), taps a button or a cell found
// by cellOf(), and reads the stored farms back as freshly decoded players. Those decoded players
// are copies, so changing one changes nothing on the server.
class FriendWindowScenarioTest : public friends_test::FriendWindowFixture {
protected:
    void SetUp() override {
        FriendWindowFixture::SetUp();
        connectFriends();
        window_ = openFriends();
        ASSERT_NE(window_, nullptr);
    }
    // Switches the page and returns the view now showing, or null when that page holds another
    // type. The pointer is good only while that view stays: a command that rebuilds the tab calls
    // for a new look at getTabView(), as in the removal test.
    template <typename Tab>
    Tab* tab(int number) {
        window_->showPage(number);
        return dynamic_cast<Tab*>(window_->getTabView());
    }
    // Hidden cells are passed over even if they still carry the name, so null means that the
    // player is not on show.
    FriendItem* cellOf(const FriendCellPages& pages, const std::string& name) const {
        for (FriendItem* cell : pages.getCells()) {
            if (cell->isVisible() && cell->getName() == name)
                return cell;
        }
        return nullptr;
    }
    // Needs the option view that a tap on a friend's cell opens. The assertion leaves only this
    // helper, so a test that calls it runs on after a failure here.
    void choose(int option) {
        ASSERT_NE(window_->getOptView(), nullptr);
        tapOn(window_->getOptView()->getChildByTag(FriendOptView::kMenuTag)->getChildByTag(option));
    }
    static bool lists(engine::Array* list, const std::string& name) { return NameList::contains(list, name); }

    FriendView* window_ = nullptr;
};

TEST_F(FriendWindowScenarioTest, AFoundPlayerGetsTheRequestInItsStoredFarm) {
    auto* search = tab<FindFriendView>(FriendView::kSearchTab);
    search->getEditBox()->setText("D0D0D0");
    tapOn(search->getButton(FindFriendView::kSearchTag));
    // The short text "8000" takes in all commands numbered 8000x, so a list of one also shows that
    // the search sent none of the others.
    EXPECT_EQ(sent("8000"), std::vector<std::string>{"80005|D0D0D0"});
    ASSERT_TRUE(search->getFoundCell()->isVisible());
    EXPECT_EQ(search->getFoundCell()->getName(), "stranger-d");
    tapOn(search->getButton(FindFriendView::kAddTag));
    // The request names the player the search found, not the code that was typed.
    EXPECT_EQ(sent("80001"), std::vector<std::string>{"80001|stranger-d"});
    EXPECT_TRUE(lists(storedFarm("stranger-d")->friendInfo->reqFriendList.get(), "farmer-rich"));
}

// The refusal runs first because it leaves no friendship behind; accepting first would make
// stranger-c a friend before the second pass.
TEST_F(FriendWindowScenarioTest, AcceptingOrRefusingARequestIsKeptOnBothFarms) {
    struct Case {
        int tag;
        const char* sent;
        bool friends;
    };
    // stranger-c asked the sample farm.
    for (const Case& c : {Case{2, "80003|stranger-c", false}, Case{1, "80002|stranger-c", true}}) {
        SCOPED_TRACE(c.sent);
        // The refusal used up the request on both sides, so it is put back on both. With the
        // client's copy alone the server would refuse the accept, as the error-five test shows.
        if (c.friends) {  // asked again after the refusal
            host_->friendInfo->addReqFriend("stranger-c");
            mox::MoxASObject* record = loopback_->channel.playerRecordCopy();
            mox::Player* stored = mox::Player::generateByAmf(record, mox::Player::create());
            stored->friendInfo->addReqFriend("stranger-c");
            // The request was added to a decoded copy; the server sees it only once the record is
            // encoded and set again.
            loopback_->channel.setPlayerRecord(stored->toAmf());
        }
        auto* requests = tab<FriendAddConfirmView>(FriendView::kRequestsTab);
        tapOn(requests->getButton(c.tag));
        EXPECT_EQ(sent(c.sent).size(), 1u);
        mox::Player* stored = storedHost();
        EXPECT_FALSE(lists(stored->friendInfo->reqFriendList.get(), "stranger-c"));
        // A friendship has two ends: the host's record, its live copy and stranger-c's own farm
        // must all agree.
        EXPECT_EQ(lists(stored->friendInfo->friendList.get(), "stranger-c"), c.friends);
        EXPECT_EQ(host_->friendInfo->checkIsFriend("stranger-c"), c.friends);
        EXPECT_EQ(lists(storedFarm("stranger-c")->friendInfo->friendList.get(), "farmer-rich"), c.friends);
    }
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(FriendWindowScenarioTest, ARemovalAfterItsConfirmationLeavesBothFarms) {
    auto* friendsTab = tab<MyFriendView>(FriendView::kFriendsTab);
    tapOn(cellOf(friendsTab->getPages(), "friend-b"));
    choose(FriendView::kRemove);
    FriendOptConfirm* confirm = shown<FriendOptConfirm>();
    ASSERT_NE(confirm, nullptr);
    // Choosing the option only opens the confirmation; nothing may go out before its button is
    // tapped.
    EXPECT_TRUE(sent("80004").empty());
    tapOn(button(confirm->getContent(), FriendOptConfirm::kSureTag, FriendOptConfirm::kMenuTag));
    EXPECT_EQ(sent("80004"), std::vector<std::string>{"80004|friend-b"});
    EXPECT_FALSE(lists(storedHost()->friendInfo->friendList.get(), "friend-b"));
    EXPECT_FALSE(lists(storedFarm("friend-b")->friendInfo->friendList.get(), "farmer-rich"));
    // The removal replaces the tab's view, so it is fetched again instead of using friendsTab. Two
    // friends remain under a limit of 50, written with two digits.
    auto* rebuilt = dynamic_cast<MyFriendView*>(window_->getTabView());
    EXPECT_EQ(rebuilt->getCountLabel()->getString(), "02/50");
}

TEST_F(FriendWindowScenarioTest, TheLimitBoughtIsPaidAndKeptByTheServer) {
    SystemConfig* settings = GameData::getSystemConfig();
    const int limit = settings->friendLimit;
    // Set well above the 55 that this purchase reaches, and put back at the end because the
    // settings object is shared beyond this test.
    settings->friendLimit = 100;
    const int money = storedHost()->money;
    auto* friendsTab = tab<MyFriendView>(FriendView::kFriendsTab);
    tapOn(button(friendsTab->getContainer(), MyFriendView::kExtendTag));
    auto* confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    stepSeconds(0.5);
    tapOn(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(sent("80006"), std::vector<std::string>{"80006|"});
    mox::Player* stored = storedHost();
    // One purchase adds five places: 50 becomes 55.
    EXPECT_EQ(stored->friendInfo->maxFriend, 55);
    EXPECT_EQ(stored->money, money - settings->extendFriendMoney);
    // Client and server each book the price, and equal sums show that they charged the same.
    EXPECT_EQ(host_->money, stored->money);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    settings->friendLimit = limit;
}

TEST_F(FriendWindowScenarioTest, RecommendationsAndMissingSummariesComeFromTheServer) {
    auto* recommended = tab<SystemRecommendFriend>(FriendView::kRecommendedTab);
    EXPECT_EQ(sent("80009"), std::vector<std::string>{"80009|"});
    stepFrames(1);
    ASSERT_FALSE(recommended->isWaiting());
    for (const std::string& name : recommended->getPages().getNames()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(host_->friendInfo->checkIsFriend(name));
        EXPECT_FALSE(host_->friendInfo->checkIsReqFriend(name));
        EXPECT_NE(name, "farmer-rich");
    }
    // The loop above would pass on an empty list, so one expected name is looked for as well.
    EXPECT_NE(cellOf(recommended->getPages(), "stranger-d"), nullptr);

    // Visitors whose summaries the host lacks: one batched request for all of them.
    host_->dailyInfo->visitFriends = engine::Array::create();
    for (const char* name : {"stranger-c", "nobody", "friend-a"})
        host_->dailyInfo->visitFriends->addObject(engine::String::create(name));
    // Of the three visitors friend-a keeps its summary, so only stranger-c and the unknown
    // "nobody" are asked for, in visiting order.
    host_->simpleFriendMap->removeObjectForKey("stranger-c");
    auto* visitors = tab<HomeVisitView>(FriendView::kVisitorsTab);
    FriendManager::getInstance()->checkNeedReq();
    EXPECT_EQ(sent("80008"), std::vector<std::string>{"80008|stranger-c,nobody"});
    stepFrames(1);
    FriendItem* strangerC = cellOf(visitors->getStrangers(), "stranger-c");
    ASSERT_NE(strangerC, nullptr);
    EXPECT_FALSE(strangerC->isWaiting());
    EXPECT_NE(strangerC->getNameLabel()->getString(), FriendItem::kNoName);
    // The server has no such player to describe, so this cell goes on waiting while its neighbour
    // is filled.
    EXPECT_TRUE(cellOf(visitors->getStrangers(), "nobody")->isWaiting());
}

TEST_F(FriendWindowScenarioTest, TheVisitorsOfTheStoredDayArriveWithTheDailyRecord) {
    // Without a daily record the tab starts empty and asks for one; the answer fills the same view
    // without reopening it.
    host_->dailyInfo = nullptr;
    auto* visitors = tab<HomeVisitView>(FriendView::kVisitorsTab);
    EXPECT_TRUE(visitors->getFriends().getNames().empty());
    EXPECT_EQ(sent("60010"), std::vector<std::string>{"60010|"});
    EXPECT_EQ(visitors->getFriends().getNames(), std::vector<std::string>{"friend-a"});
}

// A request the server does not know: the account engine refuses it and the client is out of step.
TEST_F(FriendWindowScenarioTest, AnAcceptTheServerCannotApplyIsRefusedWithErrorFive) {
    // Only the client's list is replaced, so stranger-d is the sole request on show and the
    // server's record knows nothing of it.
    host_->friendInfo->reqFriendList = engine::Array::create();
    host_->friendInfo->addReqFriend("stranger-d");
    auto* requests = tab<FriendAddConfirmView>(FriendView::kRequestsTab);
    tapOn(requests->getButton(1));
    EXPECT_EQ(sent("80002"), std::vector<std::string>{"80002|stranger-d"});
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_FALSE(lists(storedHost()->friendInfo->friendList.get(), "stranger-d"));
}

// A social sign-in on the social tab binds the account: the server keeps the id, pays the bonus once,
// and the tab shows the binding.
TEST_F(FriendWindowScenarioTest, TheSocialSignInBindsTheAccountOnTheServer) {
    auto* social = tab<CommunityView>(FriendView::kCommunityTab);
    const int money = host_->money;
    // The platform's answers must be in place before the login notice is posted, since handling it
    // reads them. The id, "fb-77", is the one followed through to the server.
    java_.setAnswer(ThirdPartyManager::kIsThirdPartLogined, "1", "1");
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo, "1", "fb-77");
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo + 1, "1", "Ann");
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo + 2, "1", "pic-77");
    engine::NotificationCenter::getInstance()->postNotification(CommunityView::kLoginNotice);
    const std::vector<std::string> binding = sent("2003");
    ASSERT_EQ(binding.size(), 1u);
    // Finding the text at position 0 is a starts-with test; whatever follows the id in the command
    // is left open.
    EXPECT_EQ(binding[0].rfind("2003|1,fb-77", 0), 0u) << binding[0];
    EXPECT_EQ(host_->thirdPartType, 1);
    EXPECT_EQ(host_->thirdPartID, "fb-77");
    EXPECT_EQ(host_->money, money + devserver::FriendRules::kBindBonusMoney);
    mox::Player* stored = storedHost();
    EXPECT_EQ(stored->thirdPartID, "fb-77");
    EXPECT_EQ(stored->money, host_->money);
    EXPECT_EQ(social->getLabel()->getString(),
              getLocalizedString("ALREADY_BIND_FB", "已经绑定FACEBOOK账号:"));
    EXPECT_FALSE(social->getButton(CommunityView::kFacebookTag)->isVisible());
    EXPECT_FLOAT_EQ(social->getLabel()->getPositionY(), CommunityView::kLabelY + CommunityView::kLabelRise);
}

}  // namespace
