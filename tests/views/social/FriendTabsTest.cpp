// The tabs of the friends window past the friend list, on the rich sample farm: the requests' pages
// and buttons, the search, the recommended players, the visitors split into friends and strangers
// (a fixture of visitors beside the test) and the social account tab by the host's binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/GameConfig.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/FriendReplies.h"
#include "tests/views/social/FriendWindowFixture.h"
#include "ui/PageBarLayer.h"
#include "views/social/CommunityView.h"
#include "views/social/FindFriendView.h"
#include "views/social/FriendAddConfirmView.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendOptView.h"
#include "views/social/HomeVisitView.h"
#include "views/social/SystemRecommendFriend.h"

namespace {

// Wraps plain names in the engine's string objects, the form in which the model's name lists are
// held. No names give an empty array, not null.
engine::Array* namesArray(const std::vector<std::string>& names) {
    engine::Array* list = engine::Array::create();
    for (const std::string& name : names)
        list->addObject(engine::String::create(name));
    return list;
}

// Counts from 0 without padding, so ("r", 5) gives r0 to r4. A test can then tell a name's place
// in the list from its number.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = prefix;
        name += std::to_string(i);
        names.push_back(name);
    }
    return names;
}

// A page keeps its unused cells hidden, so the visible ones tell how many players the current page
// shows.
int visibleCells(const FriendCellPages& pages) {
    int shown = 0;
    for (FriendItem* cell : pages.getCells())
        shown += cell->isVisible() ? 1 : 0;
    return shown;
}

// A summary of the name (the sample friend-b's, renamed).
SimplePlayerInfo* summaryNamed(mox::Player* host, const std::string& name) {
    // The summary is written out to its wire form, given the new name and read back, so the result
    // is a separate object and the host's friend-b stays as it was. The host must already hold
    // friend-b's summary.
    mox::MoxASObject* summary = host->getSimpleFriendInfo("friend-b")->toAmf();
    GameConfig::setMember(summary, "name", mox::MoxASObject::objectWithString(name.c_str()));
    return SimplePlayerInfo::generateByAmf(summary);
}

class FriendTabsTest : public friends_test::FriendWindowFixture {
protected:
    // Gives null both when the window does not open and when the tab's view is of another class,
    // so one ASSERT_NE in the caller covers both. The window opens on its first tab before the
    // asked one is shown.
    template <typename Tab>
    Tab* openTab(int tab) {
        FriendView* window = openFriends();
        if (!window)
            return nullptr;
        window->showPage(tab);
        return dynamic_cast<Tab*>(window->getTabView());
    }
    PlayerFriendInfo* friendsOf() const { return host_->friendInfo.get(); }
    // Replaces the whole list, the sample's own request included. The tests call it before opening
    // the tab, so that the tab is built from the new names.
    void setRequests(const std::vector<std::string>& names) {
        friendsOf()->reqFriendList = namesArray(names);
    }
    // The visitors of today, friends and strangers as given.
    void setVisitors(const std::vector<std::string>& names) {
        host_->dailyInfo->visitFriends = namesArray(names);
    }
};

TEST_F(FriendTabsTest, FiveRequestsMakeTwoPagesAndTheSecondShowsOneRowWithItsButtons) {
    // Four requests fit on a page, so five make two pages with r4 alone on the second.
    setRequests(numbered("r", 5));
    auto* tab = openTab<FriendAddConfirmView>(FriendView::kRequestsTab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getPages().getPageCount(), 2);
    EXPECT_EQ(visibleCells(tab->getPages()), 4);
    // An upward swipe of more than 50 points turns to the next page; one of 50 does not.
    const engine::Point middle = middleOf(tab->getContainer());
    // The pair of drags pins the limit as exclusive: 50 points leave page 0 standing and 51 turn
    // to page 1.
    drag(middle, middle + engine::Point(0, 50));
    EXPECT_EQ(tab->getPages().getPage(), 0);
    drag(middle, middle + engine::Point(0, 51));
    EXPECT_EQ(tab->getPages().getPage(), 1);
    EXPECT_EQ(visibleCells(tab->getPages()), 1);
    // Row n has the buttons 2n + 1 and 2n + 2, so row 0 owns tags 1 and 2 and row 1 owns 3 and 4.
    // With one request on the page, the buttons of the rows below must hide along with their
    // cells.
    for (int row = 0; row < FriendAddConfirmView::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(tab->getButton(2 * row + 1)->isVisible(), row == 0);
        EXPECT_EQ(tab->getButton(2 * row + 2)->isVisible(), row == 0);
    }
    // The cells' tags begin at kFirstCellTag, apart from the buttons' small numbers, so a lookup
    // by tag cannot mistake a cell for a button.
    EXPECT_EQ(tab->getChildByTag(0), nullptr);
    EXPECT_EQ(tab->getPages().getCells()[0]->getTag(), FriendAddConfirmView::kFirstCellTag);
}

TEST_F(FriendTabsTest, ARowsButtonsAnswerTheRequestOfTheirPlaceOnThePage) {
    struct Case {
        int tag;
        const char* sent;
    };
    // The second page of six holds r4 and r5. Tag 3 is the first button of row 1, so it answers
    // request 4 + 1 = r5 with 80002. Tag 4 answers the same request with 80003, and tag 1 belongs
    // to row 0 and so to r4. An index that forgot the page would answer r1 or r0.
    for (const Case& c : {Case{3, "80002|r5"}, Case{4, "80003|r5"}, Case{1, "80002|r4"}}) {
        SCOPED_TRACE(c.tag);
        holdCommands();
        setRequests(numbered("r", 6));
        auto* tab = openTab<FriendAddConfirmView>(FriendView::kRequestsTab);
        ASSERT_NE(tab, nullptr);
        tab->getPages().getPageBar()->showNextPage();
        // The window builds the tab afresh inside the button's call.
        tapOn(tab->getButton(c.tag));
        // The tap has replaced the tab, so from here the old pointer must not be used. The new
        // view is fetched from the window instead.
        EXPECT_EQ(queued(), std::vector<std::string>{c.sent});
        auto* rebuilt = dynamic_cast<FriendAddConfirmView*>(shown<FriendView>()->getTabView());
        ASSERT_NE(rebuilt, nullptr);
        // Six requests less the answered one leave five. The list shrinks at once, while the
        // command still waits in the queue.
        EXPECT_EQ(rebuilt->getPages().getNames().size(), 5u);
        // Closing the windows lets the next case open a new one on its own six requests.
        manager()->removeAllWindow();
    }
}

TEST_F(FriendTabsTest, AnAcceptTheLimitRefusesTipsAndKeepsTheRequest) {
    friendsOf()->maxFriend = 3;  // rich's three friends fill it
    GameData::getSystemConfig()->friendLimit = 3;
    auto* tab = openTab<FriendAddConfirmView>(FriendView::kRequestsTab);
    ASSERT_NE(tab, nullptr);
    // The sample's single request, from stranger-c, stands in row 0, whose accepting button has
    // tag 1.
    tapOn(tab->getButton(1));
    // The refusal comes before anything is sent, and the request stays in the list, so it can
    // still be answered when there is room.
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(friendsOf()->checkIsReqFriend("stranger-c"));
    ASSERT_FALSE(tips_->tips.empty());
    EXPECT_EQ(tips_->tips.back(), getLocalizedString("friendNumIsMax", "好友数量已经达到上限"));
}

TEST_F(FriendTabsTest, TheSearchSendsTheTypedIdButNotTheHostsOwnNorSeparators) {
    auto* tab = openTab<FindFriendView>(FriendView::kSearchTab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getOwnId()->getString(), "RICH42");
    // There is nobody to add until a search has found a player, so the add button starts switched
    // off.
    EXPECT_FALSE(tab->getButton(FindFriendView::kAddTag)->isEnabled());
    // Untouched, the field is empty and the search is on: it sends the empty text.
    ASSERT_TRUE(tab->getButton(FindFriendView::kSearchTag)->isEnabled());
    // An empty list in sent means that nothing may go out. A null tip together with an empty list
    // stands for the separator's refusal, whose wording is left unchecked.
    struct Case {
        const char* typed;
        std::vector<std::string> sent;
        const char* tip;
    };
    // The table keeps a bare pointer to this text, so the string has to outlive the loop.
    const std::string self = getLocalizedString("yourSelf", "你自己");
    const Case cases[] = {
        {"", {"80005|"}, nullptr}, {"RICH42", {}, self.c_str()},          {"D0,D0", {}, nullptr},
        {"D0|D0", {}, nullptr},    {"D0D0D0", {"80005|D0D0D0"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        holdCommands();
        // Tips pile up over the cases, and both the exact comparison and the count of one need an
        // empty list to start from.
        tips_->tips.clear();
        tab->getEditBox()->setText(c.typed);
        tapOn(tab->getButton(FindFriendView::kSearchTag));
        EXPECT_EQ(queued(), c.sent);
        if (c.tip) {
            EXPECT_EQ(tips_->tips, std::vector<std::string>{c.tip});
        } else if (c.sent.empty()) {
            EXPECT_EQ(tips_->tips.size(), 1u);  // the separator's refusal
        }
    }
    // Typing decides the search button; an emptied field turns it off.
    tab->getEditBox()->setText("");
    // The field goes from empty to "7" and back to empty through the calls that typing makes. This
    // differs from the untouched empty field above, whose search button is on.
    tab->getEditBox()->insertText("7");
    EXPECT_TRUE(tab->getButton(FindFriendView::kSearchTag)->isEnabled());
    tab->getEditBox()->deleteBackward();
    EXPECT_FALSE(tab->getButton(FindFriendView::kSearchTag)->isEnabled());
}

TEST_F(FriendTabsTest, AFoundPlayerCanBeAskedTwiceAndNoPlayerHidesTheLastResult) {
    auto* tab = openTab<FindFriendView>(FriendView::kSearchTab);
    ASSERT_NE(tab, nullptr);
    // The reply is posted under the name that the command manager gives for 80005, so the tab's
    // own listener runs without a server.
    const std::string reply = CommandManager::getCommandTypeListner(80005);
    engine::NotificationCenter::getInstance()->postNotification(reply, summaryNamed(host_, "stranger-d"));
    EXPECT_TRUE(tab->getFoundCell()->isVisible());
    EXPECT_EQ(tab->getFoundCell()->getName(), "stranger-d");
    // The found player's summary is also filed with the host, so a later lookup by name finds it.
    EXPECT_NE(host_->getSimpleFriendInfo("stranger-d"), nullptr);
    ASSERT_TRUE(tab->getButton(FindFriendView::kAddTag)->isEnabled());
    // Asking does not switch the add button off or drop the repeat: two taps put two equal
    // commands in the queue.
    tapOn(tab->getButton(FindFriendView::kAddTag));
    tapOn(tab->getButton(FindFriendView::kAddTag));
    EXPECT_EQ(queued(), (std::vector<std::string>{"80001|stranger-d", "80001|stranger-d"}));
    EXPECT_TRUE(tab->getButton(FindFriendView::kAddTag)->isEnabled());

    tips_->tips.clear();
    // A null object is how the listener learns that nobody was found. The earlier cell and its add
    // button must go, or stranger-d could still be asked, while the search stays on for another
    // try.
    engine::NotificationCenter::getInstance()->postNotification(reply, nullptr);
    EXPECT_FALSE(tab->getFoundCell()->isVisible());
    EXPECT_FALSE(tab->getButton(FindFriendView::kAddTag)->isEnabled());
    EXPECT_TRUE(tab->getButton(FindFriendView::kSearchTag)->isEnabled());
    EXPECT_EQ(tips_->tips, std::vector<std::string>{getLocalizedString("noFindPlayer", "查无此人")});
    // The copied text is the host's own id, the same RICH42 that the tab displays, and a failed
    // search does not affect it.
    tapOn(tab->getButton(FindFriendView::kCopyTag));
    EXPECT_EQ(java_.clipboard(), "RICH42");
}

TEST_F(FriendTabsTest, RecommendationsAreAskedForOnceAndAnEmptyAnswerKeepsTheTabWaiting) {
    auto* tab = openTab<SystemRecommendFriend>(FriendView::kRecommendedTab);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isWaiting());
    EXPECT_EQ(queued(), std::vector<std::string>{"80009|"});
    // The empty list takes the route of a real reply through FriendReplies, so the handling of an
    // answer without players is tested too.
    mox::MoxASObject* empty = devserver::GameChannel::object(1);
    devserver::GameChannel::add(empty, "pList", mox::MoxASObject::objectArrayWithCapacity(0));
    FriendReplies::handle(80009, empty);
    // Several frames pass, so a tab that asked again on its updates would show a second 80009 in
    // the queue.
    stepFrames(5);
    EXPECT_TRUE(tab->isWaiting());
    EXPECT_EQ(visibleCells(tab->getPages()), 0);
    EXPECT_EQ(queued(), std::vector<std::string>{"80009|"});

    engine::Array* players = engine::Array::create();
    for (const char* name : {"stranger-d", "stranger-e"})
        players->addObject(summaryNamed(host_, name));
    // The players are handed to the manager without any notification. The waiting tab notices them
    // by itself on the next frame.
    FriendManager::getInstance()->setRecommendPlayers(players);
    stepFrames(1);
    EXPECT_FALSE(tab->isWaiting());
    EXPECT_EQ(tab->getPages().getNames(), (std::vector<std::string>{"stranger-d", "stranger-e"}));
    // A request leaves the list; shown again, the tab has one player and asks for nothing.
    tapOn(tab->getPages().getCells()[0]);
    FriendView* window = shown<FriendView>();
    ASSERT_NE(window->getOptView(), nullptr);
    EXPECT_EQ(window->getOptView()->getOptions().back(), FriendView::kRequest);
    // Called directly, without the popup's confirmation. It queues 80001 and takes stranger-d off
    // the recommended list.
    FriendManager::getInstance()->addFriendAction("stranger-d");
    // Showing the current tab again builds a new view, so the earlier tab pointer is not used
    // after this. One player is still left, which is why the queue gains no second 80009.
    window->showPage(FriendView::kRecommendedTab);
    auto* again = dynamic_cast<SystemRecommendFriend*>(window->getTabView());
    EXPECT_EQ(again->getPages().getNames(), std::vector<std::string>{"stranger-e"});
    EXPECT_EQ(queued(), (std::vector<std::string>{"80009|", "80001|stranger-d"}));
}

TEST_F(FriendTabsTest, VisitorsSplitIntoFriendsAndStrangersEachPagedBySix) {
    struct Case {
        const char* what;
        std::vector<std::string> visitors;
        // friendCellsOnLast is counted after turning to the friends' last page, strangerCells on
        // the page the strangers open with.
        int friendPages, friendCellsOnLast, strangerPages, strangerCells;
    };
    // With six to a page, f-0 to f-6 fill one page and leave 7 - 6 = 1 cell on the second.
    std::vector<std::string> sevenFriends = numbered("f-", 7);
    const Case cases[] = {
        {"a friend and a stranger", {"friend-a", "stranger-d"}, 1, 1, 1, 1},
        {"seven friends", sevenFriends, 2, 1, 0, 0},
        {"nobody", {}, 0, 0, 0, 0},
    };
    // The split goes by the friend list, so the seven must be friends before a tab is built. They
    // stay friends through all the cases, which changes nothing for the two that do not list them
    // as visitors.
    for (const std::string& name : sevenFriends)
        friendsOf()->addToFriendList(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setVisitors(c.visitors);
        auto* tab = openTab<HomeVisitView>(FriendView::kVisitorsTab);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getFriends().getPageCount(), c.friendPages);
        // The list and its bar each hold a page count, and the two must agree, also at zero pages.
        EXPECT_EQ(tab->getFriends().getPageBar()->getPageCount(), c.friendPages);
        EXPECT_EQ(tab->getStrangers().getPageCount(), c.strangerPages);
        EXPECT_EQ(visibleCells(tab->getStrangers()), c.strangerCells);
        // With no pages the last index would be -1, so the turn is left out.
        if (c.friendPages > 0)
            tab->getFriends().getPageBar()->showPage(c.friendPages - 1);
        EXPECT_EQ(visibleCells(tab->getFriends()), c.friendCellsOnLast);
        manager()->removeAllWindow();
    }
}

TEST_F(FriendTabsTest, AVisitorWhoBecameAFriendMovesRowsAndATapOffersDetailAndVisit) {
    setVisitors({"friend-a", "stranger-d"});
    auto* tab = openTab<HomeVisitView>(FriendView::kVisitorsTab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getStrangers().getNames(), std::vector<std::string>{"stranger-d"});
    tapOn(tab->getStrangers().getCells()[0]);
    FriendView* window = shown<FriendView>();
    ASSERT_NE(window->getOptView(), nullptr);
    EXPECT_EQ(window->getOptView()->getName(), "stranger-d");
    // Option 1 is the detail and 2 the visit. A visiting stranger gets the same two as a visiting
    // friend, with no request among them.
    EXPECT_EQ(window->getOptView()->getOptions(), (std::vector<int>{1, 2}));

    // The day's visitors stay the same and only the friend list grows. Showing the tab again sorts
    // them anew, and the row keeps the visitors' order, friend-a before stranger-d.
    friendsOf()->addToFriendList("stranger-d");
    window->showPage(FriendView::kVisitorsTab);
    auto* again = dynamic_cast<HomeVisitView*>(window->getTabView());
    EXPECT_EQ(again->getFriends().getNames(), (std::vector<std::string>{"friend-a", "stranger-d"}));
    EXPECT_TRUE(again->getStrangers().getNames().empty());
}

TEST_F(FriendTabsTest, WithoutADailyRecordTheVisitorsAreAskedForAndFillWhenTheyArrive) {
    // The record must be gone before the tab is built, since building it is what sends 60010.
    host_->dailyInfo = nullptr;
    auto* tab = openTab<HomeVisitView>(FriendView::kVisitorsTab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(queued(), std::vector<std::string>{"60010|"});
    EXPECT_TRUE(tab->getFriends().getNames().empty());
    const std::string reply = CommandManager::getCommandTypeListner(60010);
    // A reply without a record changes nothing.
    engine::NotificationCenter::getInstance()->postNotification(reply, devserver::GameChannel::object(1));
    EXPECT_TRUE(tab->getFriends().getNames().empty());

    mox::MoxASObject* record = testsupport::sampleRecord("rich")->valueForKey("PlayerDailyInfo");
    // The host gets the record before the reply is posted, and the reply carries the same one, so
    // the listener finds the same visitors in both. The tab fills in place, without being rebuilt.
    host_->dailyInfo = PlayerDailyInfo::generateByAmf(record);
    mox::MoxASObject* payload = devserver::GameChannel::object(1);
    devserver::GameChannel::add(payload, "PlayerDailyInfo", record);
    engine::NotificationCenter::getInstance()->postNotification(reply, payload);
    EXPECT_EQ(tab->getFriends().getNames(), std::vector<std::string>{"friend-a"});
}

// The binding decides the buttons and the label; with both buttons hidden the label stands 100
// points higher, placed once however often the tab refreshes.
TEST_F(FriendTabsTest, TheSocialTabShowsTheSignInsTheBindingLeaves) {
    // bound is the account the host is tied to: 0 for none, 1 for Facebook, 2 for Google Plus. The
    // two SignedIn flags are the platform's answers, and the rest is what the tab must show.
    struct Case {
        int bound;
        bool facebookSignedIn, googleSignedIn;
        bool facebook, google;
        std::string label;
        float labelY;
    };
    const std::string none = getLocalizedString("loginToGet", "登陆来........");
    const std::string facebook = getLocalizedString("ALREADY_BIND_FB", "已经绑定FACEBOOK账号:");
    const std::string google = getLocalizedString("ALREADY_BIND_GPLUS", "已经绑定GOOGLE PLUS 账号:");
    // A binding hides the other service's button, and being signed in hides its own as well. Bound
    // to 1 and signed out, Facebook stays and the label is at 152; signed in, no button is left
    // and it stands at 152 + 100 = 252. The unknown binding 5 offers both buttons, like 0, but
    // with an empty label.
    const Case cases[] = {
        {0, false, false, true, true, none, 152},      {1, false, false, true, false, facebook, 152},
        {1, true, false, false, false, facebook, 252}, {2, false, false, false, true, google, 152},
        {2, false, true, false, false, google, 252},   {5, false, false, true, true, "", 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bound) + (c.facebookSignedIn ? " fb" : "") +
                     (c.googleSignedIn ? " g+" : ""));
        host_->thirdPartType = c.bound;
        // The question is answered per service, with "1" for Facebook and "2" for Google Plus. The
        // answers must be in place before the tab opens, because it asks while it is built.
        java_.setAnswer(ThirdPartyManager::kIsThirdPartLogined, "1", c.facebookSignedIn ? "1" : "0");
        java_.setAnswer(ThirdPartyManager::kIsThirdPartLogined, "2", c.googleSignedIn ? "1" : "0");
        auto* tab = openTab<CommunityView>(FriendView::kCommunityTab);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getButton(CommunityView::kFacebookTag)->isVisible(), c.facebook);
        EXPECT_EQ(tab->getButton(CommunityView::kGooglePlusTag)->isVisible(), c.google);
        EXPECT_EQ(tab->getLabel()->getString(), c.label);
        EXPECT_FLOAT_EQ(tab->getLabel()->getPositionY(), c.labelY);
        // A refresh that added the 100 points to the current height would put the label at 352
        // here.
        tab->refreshView();
        EXPECT_FLOAT_EQ(tab->getLabel()->getPositionY(), c.labelY);
        manager()->removeAllWindow();
    }
}

TEST_F(FriendTabsTest, TheSocialButtonsStartTheirSignIn) {
    auto* tab = openTab<CommunityView>(FriendView::kCommunityTab);
    ASSERT_NE(tab, nullptr);
    // Drops the calls recorded while the tab was built, so those left come from the taps.
    java_.clear();
    tapOn(tab->getButton(CommunityView::kGooglePlusTag));
    tapOn(tab->getButton(CommunityView::kFacebookTag));
    std::vector<std::string> started;
    for (const auto& call : java_.callsOf("thirdpartOpt")) {
        // The same Java method serves several operations told apart by their code, so calls with
        // another code are passed over.
        if (call.code == ThirdPartyManager::kThirdPartAccess)
            started.push_back(call.text);
    }
    // The order follows the taps: Google Plus, "2", was pressed first.
    EXPECT_EQ(started, (std::vector<std::string>{"2", "1"}));
}

}  // namespace
