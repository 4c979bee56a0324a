// The friends window on the rich sample farm: its tabs and badge, the tutorial's holds, the popup's
// options by tab, the options' actions and confirmations, the friends tab's pages and swipes, and the
// friend limit's extension.
#include "views/social/FriendView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/GameConfig.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "tests/views/social/FriendWindowFixture.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/NumNotifySprite.h"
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
#include "world/LabelText.h"

namespace {

// Some tests change the shared system config, which outlives a test. The two fields it keeps are
// therefore saved before each test and put back after it.
class FriendViewTest : public friends_test::FriendWindowFixture {
protected:
    PlayerFriendInfo* friendsOf() const { return host_->friendInfo.get(); }
    // Gives null when another tab is showing. The view is replaced whenever a tab is shown, so
    // fetch it again after a change of tab.
    MyFriendView* friendsTab(FriendView* window) const {
        return dynamic_cast<MyFriendView*>(window->getTabView());
    }
    // The cell of the friends tab that shows the name; null when none does.
    static FriendItem* cellOf(const FriendCellPages& pages, const std::string& name) {
        // Hidden cells are skipped, so a name left in an unused cell does not count as shown.
        for (FriendItem* cell : pages.getCells()) {
            if (cell->isVisible() && cell->getName() == name)
                return cell;
        }
        return nullptr;
    }
    // Rich's friends followed by f-00, f-01, ... up to the count.
    void growFriends(int count) {
        // Numbering goes on from the present count: rich has three friends, so growing to 19 adds
        // f-03 to f-18, and a name's number is its index in the list. A count already reached adds
        // nothing.
        for (int i = static_cast<int>(friendsOf()->friendList->count()); i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f-%02d", i);
            friendsOf()->friendList->addObject(engine::String::create(name));
        }
    }
    void SetUp() override {
        FriendWindowFixture::SetUp();
        detail_ = GameData::getSystemConfig()->showPlayerDetail;
        limit_ = GameData::getSystemConfig()->friendLimit;
    }
    void TearDown() override {
        // The values go back before the base fixture takes down its own part, the reverse of the
        // order in SetUp.
        GameData::getSystemConfig()->showPlayerDetail = detail_;
        GameData::getSystemConfig()->friendLimit = limit_;
        FriendWindowFixture::TearDown();
    }
    int detail_ = 0;
    int limit_ = 0;
};

TEST_F(FriendViewTest, OpensOnTheFriendsTabAndEachTabBuildsItsOwnView) {
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCurTab(), FriendView::kFriendsTab);
    EXPECT_NE(friendsTab(window), nullptr);
    struct Case {
        int tab;
        // A type_info cannot be copied, so the case holds a reference. typeid on the view gives
        // its exact class, where a dynamic_cast would also accept a derived one.
        const std::type_info& view;
    };
    // The friends tab comes last because the window already opens on it. The first tap is thus a
    // real change, and the tour ends where the rebuild check below needs it.
    const Case cases[] = {
        {FriendView::kRequestsTab, typeid(FriendAddConfirmView)},
        {FriendView::kSearchTab, typeid(FindFriendView)},
        {FriendView::kRecommendedTab, typeid(SystemRecommendFriend)},
        {FriendView::kVisitorsTab, typeid(HomeVisitView)},
        {FriendView::kCommunityTab, typeid(CommunityView)},
        {FriendView::kFriendsTab, typeid(MyFriendView)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        tapOn(tabButton(window, c.tab));
        EXPECT_EQ(window->getCurTab(), c.tab);
        ASSERT_NE(window->getTabView(), nullptr);
        EXPECT_EQ(typeid(*window->getTabView()), c.view);
        // Tabs are numbered from 1. The inner loop checks that choosing one button also released
        // the one chosen before.
        for (int tab = 1; tab <= FriendView::kTabCount; ++tab)
            EXPECT_EQ(window->getTabButton(tab)->isSelected(), tab == c.tab) << tab;
        // The visitors tab draws its own two panels.
        EXPECT_EQ(window->getPagePanel()->isVisible(), c.tab != FriendView::kVisitorsTab);
    }
    // The current tab again is built afresh.
    CustomerLayer* before = window->getTabView();
    tapOn(tabButton(window, FriendView::kFriendsTab));
    EXPECT_NE(window->getTabView(), before);
    tapOn(tabButton(window, FriendView::kCloseTag));
    EXPECT_EQ(shown<FriendView>(), nullptr);
}

TEST_F(FriendViewTest, TheBadgeCountsTheRequestsAndHidesWithoutAny) {
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getBadge()->isVisible());  // stranger-c asked
    EXPECT_EQ(window->getBadge()->getNum(), 1);
    // The request goes straight into the model with no notification, and the badge catches up on
    // the next frame.
    friendsOf()->addReqFriend("stranger-d");
    stepFrames(1);
    EXPECT_EQ(window->getBadge()->getNum(), 2);
    friendsOf()->removeReqFriend("stranger-c");
    friendsOf()->removeReqFriend("stranger-d");
    stepFrames(1);
    EXPECT_FALSE(window->getBadge()->isVisible());
}

// While a tutorial step runs the buttons hold still, the game's own farm carries the arrow, and picking
// it visits it at its roadside shop; without a tutorial it is visited at the achievement board.
TEST_F(FriendViewTest, TheTutorialHoldsTheButtonsAndSendsTheNpcFarmVisitToItsShop) {
    struct Case {
        int subStage;
        bool arrow;
        int source;
    };
    // Any subStage above 0 counts as a running step, here 401, and 0 as no tutorial.
    for (const Case& c : {Case{401, true, FriendManager::kToRoadsideShop},
                          Case{0, false, FriendManager::kToAchievementBoard}}) {
        SCOPED_TRACE(c.subStage);
        // The step is set before the window opens, so that the tab is built with it and the arrow
        // can be placed.
        tutorial_->subStage = c.subStage;
        holdCommands();
        FriendView* window = openFriends();
        ASSERT_NE(window, nullptr);
        tapOn(tabButton(window, FriendView::kRequestsTab));
        EXPECT_EQ(window->getCurTab(), c.subStage > 0 ? FriendView::kFriendsTab : FriendView::kRequestsTab);
        // Without a tutorial the tap before this left the friends tab, so this one brings it back.
        // The cells are looked up after it because the tab has been rebuilt.
        tapOn(tabButton(window, FriendView::kFriendsTab));
        if (c.subStage > 0) {
            tapOn(tabButton(window, FriendView::kCloseTag));
            // The close button is held as well, so the same window must still be open.
            EXPECT_EQ(shown<FriendView>(), window);
        }
        FriendItem* npc = cellOf(friendsTab(window)->getPages(), "SystemNPC");
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->getArrow() != nullptr, c.arrow);
        EXPECT_TRUE(npc->getHead()->isVisible());
        FriendItem* friendA = cellOf(friendsTab(window)->getPages(), "friend-a");
        // The arrow belongs to the game's own farm alone; friend-a has none in either case.
        EXPECT_EQ(friendA->getArrow(), nullptr);
        // The visit closes every window inside the tab's own touch call.
        tapOn(npc);
        // The window, its tab and the cells are gone after the tap, so the checks ask the manager
        // and the queue instead of the old pointers.
        EXPECT_EQ(shown<FriendView>(), nullptr);
        EXPECT_EQ(FriendManager::getInstance()->visitSource, c.source);
        EXPECT_EQ(queued(), std::vector<std::string>{"80007|SystemNPC"});
        manager()->removeAllWindow();
        // The held visit brings no farm, so the switching flag is put down by hand before the next
        // case.
        GameData::getInstance()->isSwitchingFarms = false;
    }
}

TEST_F(FriendViewTest, ThePopupOffersWhatTheTabAndTheFriendLimitAllow) {
    using V = std::vector<int>;
    struct Case {
        const char* what;
        int tab;
        const char* name;
        int showDetail;
        bool fullList;
        V options;
    };
    // Option 1 is the detail, 2 the visit, 4 the removal and 7 the request, while 5 and 6 are the
    // two offered for someone who asked. A full list takes away 5, 6 and 7, and showPlayerDetail
    // at 0 takes away 1. Searching and visitors offer no way to add anyone.
    const Case cases[] = {
        {"a friend", FriendView::kFriendsTab, "friend-a", 1, false, V{1, 2, 4}},
        {"a request", FriendView::kRequestsTab, "stranger-c", 1, false, V{1, 2, 5, 6}},
        {"a request, list full", FriendView::kRequestsTab, "stranger-c", 1, true, V{1, 2}},
        {"a found player", FriendView::kSearchTab, "stranger-d", 1, false, V{1, 2}},
        {"a recommended player", FriendView::kRecommendedTab, "stranger-d", 1, false, V{1, 2, 7}},
        {"a recommended player, list full", FriendView::kRecommendedTab, "stranger-d", 1, true, V{1, 2}},
        {"a visitor", FriendView::kVisitorsTab, "friend-a", 1, false, V{1, 2}},
        {"no detail window", FriendView::kFriendsTab, "friend-a", 0, false, V{2, 4}},
    };
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::getSystemConfig()->showPlayerDetail = c.showDetail;
        // A limit equal to the present count makes the list full, as 3 of 3. Otherwise 50 leaves
        // room.
        friendsOf()->maxFriend = c.fullList ? static_cast<int>(friendsOf()->friendList->count()) : 50;
        // The tab is shown before the popup because the options follow the current tab. The popup
        // works from the name alone: stranger-d needs no cell on the search tab.
        window->showPage(c.tab);
        window->showFriendOpt(c.name, {480, 320});
        FriendOptView* popup = window->getOptView();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getOptions(), c.options);
        // The first button offered stands in the top row.
        engine::Node* first = popup->getChildByTag(FriendOptView::kMenuTag)->getChildByTag(c.options.front());
        EXPECT_FLOAT_EQ(first->getPosition().y, 159 + 22);
        // Placed near the touch, in the window's content.
        EXPECT_EQ(popup->getPosition(),
                  window->getContent()->convertToNodeSpace({480, 320}) + engine::Point(50, -200));
    }
}

TEST_F(FriendViewTest, ATouchOutsideThePopupClosesItAndGoesOnToTheWindow) {
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    window->showFriendOpt("friend-a", {300, 400});
    ASSERT_NE(window->getOptView(), nullptr);
    // The point lies far from the popup, which was placed by the touch at (300, 400). The touch
    // closes the popup but leaves the window open.
    tap({900, 40});
    stepFrames(1);
    EXPECT_EQ(window->getOptView(), nullptr);
    EXPECT_EQ(shown<FriendView>(), window);
}

// Removing a friend and sending a request ask first; only "sure" acts and the tab is built again.
TEST_F(FriendViewTest, RemovalAndRequestGoOnlyAfterTheConfirmationsSureButton) {
    // button is the confirmation's button to press, and sent is the whole queue afterwards, with
    // anything the tab asked for when it was built.
    struct Case {
        int tab;
        const char* name;
        int option;
        int button;
        std::vector<std::string> sent;
        std::string message;
    };
    const std::string removal = getLocalizedString("friendOptConfirm2", "确定要解除好友？");
    const std::string request = getLocalizedString("friendOptConfirm1", "确定要添加好友？");
    // The recommended tab built again asks again while no recommendation has come.
    const Case cases[] = {
        {FriendView::kFriendsTab,
         "friend-b",
         FriendView::kRemove,
         FriendOptConfirm::kSureTag,
         {"80004|friend-b"},
         removal},
        {FriendView::kFriendsTab, "friend-b", FriendView::kRemove, FriendOptConfirm::kCancelTag, {}, removal},
        {FriendView::kRecommendedTab,
         "stranger-d",
         FriendView::kRequest,
         FriendOptConfirm::kSureTag,
         {"80009|", "80001|stranger-d", "80009|"},
         request},
        {FriendView::kRecommendedTab,
         "stranger-d",
         FriendView::kRequest,
         FriendOptConfirm::kCloseTag,
         {"80009|"},
         request},
    };
    // The first case already takes friend-b off the list. The second can still open the popup and
    // the confirmation for that name, and its cancel must send nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.button));
        holdCommands();
        FriendView* window = openFriends();
        ASSERT_NE(window, nullptr);
        window->showPage(c.tab);
        window->showFriendOpt(c.name, {300, 400});
        tapOn(window->getOptView()->getChildByTag(FriendOptView::kMenuTag)->getChildByTag(c.option));
        // Picking an option puts the popup away at once, before the question is answered.
        EXPECT_EQ(window->getOptView(), nullptr);
        FriendOptConfirm* confirm = shown<FriendOptConfirm>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getMessage()->getString(), c.message);
        EXPECT_EQ(confirm->getItem()->getName(), c.name);
        stepSeconds(0.2);
        // Taken with the confirmation already open, so the comparison below sees a rebuild caused
        // by the answer and not by the question.
        CustomerLayer* tabBefore = window->getTabView();
        tapOn(button(confirm->getContent(), c.button, FriendOptConfirm::kMenuTag));
        EXPECT_EQ(shown<FriendOptConfirm>(), nullptr);
        EXPECT_EQ(queued(), c.sent);
        // Checks both ways: "sure" must replace the tab, and cancel or close must leave the very
        // same view.
        EXPECT_EQ(window->getTabView() != tabBefore, c.button == FriendOptConfirm::kSureTag);
        manager()->removeAllWindow();
    }
    EXPECT_FALSE(friendsOf()->checkIsFriend("friend-b"));
}

// The popup's visit closes every window, the popup's own too, inside the popup's menu call.
TEST_F(FriendViewTest, ThePopupsVisitLeavesForTheFarmAndClosesTheWindowInsideItsOwnCall) {
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    tapOn(cellOf(friendsTab(window)->getPages(), "friend-a"));
    FriendOptView* popup = window->getOptView();
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getChildByTag(FriendOptView::kMenuTag)->getChildByTag(FriendView::kVisit));
    // The tap has closed the window and the popup with it, so neither pointer is used from here
    // on.
    EXPECT_EQ(shown<FriendView>(), nullptr);
    EXPECT_EQ(FriendManager::getInstance()->visitSource, FriendManager::kToAchievementBoard);
    EXPECT_EQ(queued(), std::vector<std::string>{"80007|friend-a"});
    // The loading view stands in while the farm is awaited. It does not come in this test, hence
    // the flag cleared by hand below.
    EXPECT_NE(manager()->getLoadingView(), nullptr);
    GameData::getInstance()->isSwitchingFarms = false;
}

TEST_F(FriendViewTest, NineteenFriendsMakeTwoPagesTurnedBySwipesOfMoreThanFiftyPoints) {
    // A page holds 18 friends, so 19 is the smallest count that needs a second page.
    growFriends(19);
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    MyFriendView* tab = friendsTab(window);
    EXPECT_EQ(tab->getPages().getPageCount(), 2);
    EXPECT_EQ(tab->getCountLabel()->getString(), "19/50");
    const engine::Point middle = middleOf(tab->getContainer());
    struct Swipe {
        float dx;
        int page;
    };
    // The bar wraps: previous from page 0 is the last page.
    for (const Swipe& s : {Swipe{50, 0}, Swipe{51, 1}, Swipe{-50, 1}, Swipe{-51, 0}, Swipe{-60, 1}}) {
        SCOPED_TRACE(s.dx);
        drag(middle, middle + engine::Point(s.dx, 0));
        EXPECT_EQ(tab->getPages().getPage(), s.page);
        // A swipe is no tap (a finger that went only 50 points taps where it lifts).
        if (std::abs(s.dx) > 50) {
            EXPECT_EQ(window->getOptView(), nullptr);
        }
        // A swipe of just 50 points may have opened a popup, which would get in the way of the
        // next drag. The call is also made when none is open.
        window->hideOptView();
    }
    int shownCells = 0;
    for (FriendItem* cell : tab->getPages().getCells())
        shownCells += cell->isVisible() ? 1 : 0;
    // The last swipe ended on page 1, where 19 - 18 = 1 friend is left. The first cell is reused
    // for it and now shows index 18, f-18.
    EXPECT_EQ(shownCells, 1);
    EXPECT_EQ(tab->getPages().getCells()[0]->getName(), "f-18");
}

TEST_F(FriendViewTest, ExtendingTheLimitTwiceShowsTheLatestLimitAndKeepsTheCells) {
    // The ceiling of 100 leaves room for both extensions and the money pays for them. With a lower
    // ceiling the extension could be refused.
    GameData::getSystemConfig()->friendLimit = 100;
    host_->money = 1000;
    // A downloaded text that does not take the price falls back to the built-in one.
    mox::I18nLocal::instance()->setLocalStringByKey("useMoneyAddFriendDesc", "%s%n");
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    MyFriendView* tab = friendsTab(window);
    // The label is the count, padded to two digits, over the limit. Starting from 50, each
    // extension adds 5, so the second must build on 55 and not on the limit the tab opened with.
    for (const char* expected : {"03/55", "03/60"}) {
        SCOPED_TRACE(expected);
        tapOn(button(tab->getContainer(), MyFriendView::kExtendTag));
        auto* confirm = shown<SecondOptConfirmWindow>();
        ASSERT_NE(confirm, nullptr);
        const int price = GameData::getSystemConfig()->extendFriendMoney;
        EXPECT_EQ(labelText(confirm->getDialogLayer()->getChildByTag(SecondOptConfirmWindow::kMessageTag)),
                  "您确定花费" + std::to_string(price) + "砖石来扩充好友上限吗?");
        stepSeconds(0.5);
        tapOn(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
        EXPECT_EQ(tab->getCountLabel()->getString(), expected);
    }
    // Unlike a removal, an extension updates the label in place, so the tab pointer stays good
    // through both rounds.
    EXPECT_EQ(window->getTabView(), tab);
    int shownCells = 0;
    for (FriendItem* cell : tab->getPages().getCells())
        shownCells += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(shownCells, 3);
    // The new limit is shown at once, while the commands still wait in the queue.
    EXPECT_EQ(queued(), (std::vector<std::string>{"80006|", "80006|"}));
}

// The tab label's shrink: a width of 0 (a picture or text that did not load) divides nothing.
TEST_F(FriendViewTest, TabLabelsShrinkToTheirButtonWithoutDividingByZero) {
    struct Case {
        float label;
        float button;
        float size;
    };
    for (const Case& c : {Case{50, 92, 18}, Case{82, 92, 18}, Case{164, 92, 9}, Case{0, 92, 18},
                          Case{120, 0, 18}, Case{120, 10, 18}}) {
        SCOPED_TRACE(std::to_string(c.label) + " on " + std::to_string(c.button));
        EXPECT_FLOAT_EQ(FriendView::fittedTabFontSize(c.label, c.button), c.size);
    }
}

// A cell shows its player once the summary arrives; until then the placeholders, head hidden.
TEST_F(FriendViewTest, ACellWaitsForAMissingSummaryWithItsPlaceholders) {
    FriendItem* cell = FriendItem::create();
    // The cell's parts must exist before it is given a name, and it must be in the scene to
    // receive the frames on which it looks for its summary.
    cell->createView(true);
    scene()->addChild(cell);
    cell->initWithName("stranger-d");
    EXPECT_TRUE(cell->isWaiting());
    EXPECT_EQ(cell->getNameLabel()->getString(), FriendItem::kNoName);
    EXPECT_FALSE(cell->getHead()->isVisible());
    // Naming a player whose summary the host lacks also puts the name on the manager's list of
    // summaries to fetch.
    EXPECT_EQ(FriendManager::getInstance()->getPendingInfoNames(), std::vector<std::string>{"stranger-d"});
    // Frames alone change nothing: the cell goes on waiting for as long as the summary is missing.
    stepFrames(2);
    EXPECT_TRUE(cell->isWaiting());

    // friend-b's summary under stranger-d's name: "Bee Farm", level 20, head 3.
    mox::MoxASObject* summary = host_->getSimpleFriendInfo("friend-b")->toAmf();
    GameConfig::setMember(summary, "name", mox::MoxASObject::objectWithString("stranger-d"));
    // The host files the summary under the name it carries, so the rename above is what lets the
    // cell find it. No notification is posted; the cell looks again on the next frame.
    host_->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(summary));
    stepFrames(1);
    EXPECT_FALSE(cell->isWaiting());
    EXPECT_EQ(cell->getNameLabel()->getString(), "Bee Farm");
    EXPECT_FLOAT_EQ(cell->getNameLabel()->getFontSize(), 16);  // all ASCII
    EXPECT_TRUE(cell->getHead()->isVisible());
    // The test put the cell into the scene itself, outside any window, so it also takes it out.
    cell->removeFromParent();
}

}  // namespace
