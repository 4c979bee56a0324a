// The roadside shop window on the rich farm and on the friends' farms: which slots it shows, presses
// and swipes on the strip, the neighbour plates and their arrows, the add-friend button, the tutorial's
// hold on it, cancelled presses, and the window's own teardown from its buttons and cells.
#include "views/economy/LuBianXiaoDianView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/MenuItem.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/SimplePlayerInfo.h"
#include "platform/ThirdPartyManager.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/RoadsideShopFixture.h"
#include "ui/CustomerSprite.h"
#include "views/economy/ChangePlayerOrderView.h"
#include "views/economy/PlayerOrderCell.h"
#include "views/economy/SelectItemForPlayerOrderView.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"

namespace {

// What the window asks of the friend manager.
class ShopFriends : public FriendManager {
public:
    std::vector<std::string> calls;
    int visitOtherCityAction(const std::string& name, int source) override {
        calls.push_back("visit " + name + " " + std::to_string(source));
        return kDone;
    }
    int addFriendAction(const std::string& name) override {
        calls.push_back("add " + name);
        return kDone;
    }
    void addNeedSimpleInfo(const std::string& name) override { calls.push_back("info " + name); }
};

// The friends window is another window's: its opening is recorded.
class ShopWindows : public WindowManager {
public:
    int friendWindows = 0;
    void showFriendInfoWindow() override { ++friendWindows; }
};

class LuBianXiaoDianViewTest : public economy_test::RoadsideShopFixture {
protected:
    void SetUp() override {
        RoadsideShopFixture::SetUp();
        loadFarm("rich");
        windowManager_ = new ShopWindows();
        WindowManager::replaceInstance(windowManager_);
    }
    void TearDown() override {
        RoadsideShopFixture::TearDown();
        FriendManager::Destory();
    }
    ShopFriends* recordFriends() {
        auto* friends = new ShopFriends();
        FriendManager::replaceInstance(friends);
        return friends;
    }
    static std::vector<int> statuses(LuBianXiaoDianView* view) {
        std::vector<int> list;
        for (PlayerOrderCell* cell : view->getCells())
            list.push_back(cell->getOrder()->status);
        return list;
    }
    static engine::Point cellPoint(LuBianXiaoDianView* view, int index) {
        return middleOf(view->getCells()[static_cast<std::size_t>(index)]);
    }
    static bool buttonShown(LuBianXiaoDianView* view, int tag) { return view->getButton(tag)->isVisible(); }
    static bool buttonEnabled(LuBianXiaoDianView* view, int tag) {
        return static_cast<engine::MenuItem*>(view->getButton(tag))->isEnabled();
    }
    // The banner advert's calls of that operation to the Java side.
    int bannerCalls(int code) const {
        int n = 0;
        for (const auto& call : java_.callsOf("thirdpartOpt"))
            n += call.code == code ? 1 : 0;
        return n;
    }
    static std::string levelText(LuBianXiaoDianView* view, int tag) {
        auto* digits = dynamic_cast<engine::LabelAtlas*>(view->getLabel(tag));
        return digits ? digits->getString() : "?";
    }

    ShopWindows* windowManager_ = nullptr;
};

// Rich holds 3 slots of a capacity of 5 (4 and one friend's); 2 more friends would open the next.
TEST_F(LuBianXiaoDianViewTest, AtHomeTheCapacitysSlotsAreMadeAndThePlaceholdersFollow) {
    struct Case {
        const char* name;
        std::function<void(mox::Player&)> setUp;
        std::vector<int> statuses;
        float width;
    };
    const Case cases[] = {
        {"rich as it is", [](mox::Player&) {}, {1, 2, 0, 0, 0, 5, 6}, 480},
        // No friends: capacity 4, 1 friend needed; 2 stored slots grow to 4.
        {"no friends, two slots",
         [](mox::Player& p) {
             p.friendInfo->friendList = engine::Array::create();
             p.playerOrderList->removeObjectAtIndex(2);
         },
         {1, 2, 0, 0, 5, 6},
         360},
        // Every friend slot open: no placeholder of the friends.
        {"no friend needed",
         [](mox::Player& p) {
             for (int i = 0; i < 8; ++i)
                 p.friendInfo->friendList->addObject(engine::String::create("more-" + std::to_string(i)));
         },
         {1, 2, 0, 0, 0, 0, 0, 5},
         480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadFarm("rich");
        c.setUp(*host_);
        LuBianXiaoDianView* view = openShop();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(statuses(view), c.statuses);
        EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().width, c.width);
        const int slots = static_cast<int>(host_->playerOrderList->count());
        EXPECT_EQ(slots, host_->orderInfo->curCapacity());
        for (int n = 1; n <= slots; ++n)
            EXPECT_EQ(host_->getOrderByIndex(n)->position, n);
        // The placeholders follow the slots and never join the host's list.
        EXPECT_EQ(view->getCells()[static_cast<std::size_t>(slots)]->getOrder()->position, slots + 1);
        // Two rows, filled column by column: the even slots below.
        EXPECT_EQ(view->getCells()[3]->getPosition(), engine::Point(120, 111));
        EXPECT_EQ(view->getCells()[4]->getPosition(), engine::Point(240, 0));
        view->closeCurWindow();
    }
}

TEST_F(LuBianXiaoDianViewTest, VisitingShowsExactlyTheFarmsSlotsAndItsEmptyOnesBare) {
    visit("friend-a");
    LuBianXiaoDianView* view = openShop();
    EXPECT_EQ(statuses(view), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer()->playerOrderList->count(), 4u);
    EXPECT_EQ(labelText(view->getLabel(LuBianXiaoDianView::kTitleTag)), "Apple Farm");
    PlayerOrderCell* empty = view->getCells()[3];
    for (engine::Node* piece : empty->getContent()->getChildren())
        EXPECT_EQ(piece->isVisible(), piece == static_cast<engine::Node*>(empty->getBackground()));
    // The listing of 422 (lock level 20) is above rich's level 18: covered, with its level.
    PlayerOrderCell* locked = view->getCells()[1];
    EXPECT_TRUE(locked->getLockCover()->isVisible());
    EXPECT_EQ(labelText(locked->getLockLabel()), "Unlock at \n level 20");
    EXPECT_FALSE(locked->getAdvertMark()->isVisible());  // another farm's advert is not shown
}

TEST_F(LuBianXiaoDianViewTest, APressTapsACellUntilItTravelsMoreThan40Points) {
    struct Case {
        engine::Point by;
        bool taps;
    };
    for (const Case& c :
         {Case{{40, 0}, true}, Case{{41, 0}, false}, Case{{0, -40}, true}, Case{{0, -41}, false}}) {
        SCOPED_TRACE(std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        LuBianXiaoDianView* view = openShop();
        const engine::Point from = cellPoint(view, 2);  // the empty slot 3
        touchBegan(from);
        for (int i = 1; i <= 4; ++i)
            touchMoved(from + c.by * (static_cast<float>(i) / 4));
        EXPECT_EQ(view->getPressedIndex(), c.taps ? 2 : -1);
        touchEnded(from + c.by);
        stepFrames(1);
        SelectItemForPlayerOrderView* select = nullptr;
        for (engine::Node* child : view->getChildren())
            select = select ? select : dynamic_cast<SelectItemForPlayerOrderView*>(child);
        EXPECT_EQ(select != nullptr, c.taps);
        if (select) {
            EXPECT_EQ(select->getTouchPriority(), view->getTouchPriority() - 1000);
            EXPECT_EQ(select->getZOrder(), 1000);
        }
        EXPECT_FLOAT_EQ(view->getCells()[2]->getContent()->getScale(), 1.0f);
        view->closeCurWindow();
    }
}

// At home the previous plate is the last friend's and the next the first's; a plate shows the
// friend's summary, or asks for it and stays empty.
TEST_F(LuBianXiaoDianViewTest, ThePlatesShowTheNeighbourFriendsAndHideAMissingOne) {
    struct Case {
        const char* shown;  // visited farm; null at home
        std::vector<std::string> friends;
        std::string previous;
        std::string next;
    };
    const Case cases[] = {
        {nullptr, {"friend-a", "friend-b", "SystemNPC"}, "SystemNPC", "friend-a"},
        {nullptr, {}, "", ""},
        {"friend-a", {"friend-a", "friend-b", "SystemNPC"}, "", "friend-b"},
        {"friend-b", {"friend-a", "friend-b"}, "friend-a", ""},
        {nullptr, {"friend-a", "stranger-x"}, "stranger-x", "friend-a"},  // no summary held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown ? c.shown : "home");
        ShopFriends* friends = recordFriends();
        engine::Array* list = engine::Array::create();
        for (const std::string& name : c.friends)
            list->addObject(engine::String::create(name));
        host_->friendInfo->friendList = list;
        if (c.shown)
            visit(c.shown);
        LuBianXiaoDianView* view = openShop();
        std::vector<std::string> asked;
        const struct {
            std::string name;
            int arrow, head, label, level;
        } sides[] = {{c.previous, LuBianXiaoDianView::kPreviousArrowTag, LuBianXiaoDianView::kPreviousHeadTag,
                      LuBianXiaoDianView::kPreviousNameTag, LuBianXiaoDianView::kPreviousLevelTag},
                     {c.next, LuBianXiaoDianView::kNextArrowTag, LuBianXiaoDianView::kNextHeadTag,
                      LuBianXiaoDianView::kNextNameTag, LuBianXiaoDianView::kNextLevelTag}};
        for (const auto& side : sides) {
            SCOPED_TRACE(side.name);
            EXPECT_EQ(buttonShown(view, side.arrow), !side.name.empty());
            EXPECT_EQ(buttonEnabled(view, side.head), !side.name.empty());
            SimplePlayerInfo* info = side.name.empty() ? nullptr : host_->getSimpleFriendInfo(side.name);
            EXPECT_EQ(labelText(view->getLabel(side.label)), info ? info->showName : "");
            char level[8];
            std::snprintf(level, sizeof level, "%02d", info ? info->level : 0);
            EXPECT_EQ(levelText(view, side.level), info ? level : "");
            if (!side.name.empty() && !info)
                asked.push_back("info " + side.name);
        }
        EXPECT_EQ(friends->calls, asked);
        view->closeCurWindow();
        GameData::getInstance()->setVisitedPlayer(nullptr);
    }
}

// The arrows leave for the neighbour's shop (the window goes first, the banner stays); in a tutorial
// they do nothing.
TEST_F(LuBianXiaoDianViewTest, TheArrowsAndHeadsVisitTheNeighbourOutsideATutorial) {
    struct Case {
        int tag;
        int subStage;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {LuBianXiaoDianView::kPreviousArrowTag, 0, {"visit SystemNPC 0"}},
        {LuBianXiaoDianView::kNextHeadTag, 0, {"visit friend-a 0"}},
        {LuBianXiaoDianView::kNextArrowTag, 1, {}},
        {LuBianXiaoDianView::kPreviousHeadTag, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ShopFriends* friends = recordFriends();
        tutorial_->subStage = c.subStage;
        LuBianXiaoDianView* view = openShop();
        engine::RefPtr<LuBianXiaoDianView> held(view);
        java_.clear();
        tapOn(view->getButton(c.tag));
        EXPECT_EQ(friends->calls, c.calls);
        EXPECT_EQ(view->getParent() == nullptr, c.subStage == 0);
        EXPECT_EQ(bannerCalls(ThirdPartyManager::kHideBannerAd), 0);
        EXPECT_TRUE(tutorial_->calls.empty());
        tutorial_->subStage = 0;
        if (view->getParent())
            view->closeCurWindow();
    }
}

TEST_F(LuBianXiaoDianViewTest, TheAddFriendButtonAsksOnlyAVisitedStranger) {
    struct Case {
        const char* shown;
        bool offered;
    };
    // stranger-c was already asked; stranger-d is unknown to rich.
    for (const Case& c : {Case{nullptr, false}, Case{"friend-a", false}, Case{"stranger-c", false},
                          Case{"stranger-d", true}}) {
        SCOPED_TRACE(c.shown ? c.shown : "home");
        ShopFriends* friends = recordFriends();
        if (c.shown)
            visit(c.shown);
        LuBianXiaoDianView* view = openShop();
        ASSERT_EQ(buttonShown(view, LuBianXiaoDianView::kAddFriendTag), c.offered);
        if (c.offered) {
            tapOn(view->getButton(LuBianXiaoDianView::kAddFriendTag));
            EXPECT_EQ(friends->calls.back(), "add stranger-d");
            EXPECT_FALSE(buttonShown(view, LuBianXiaoDianView::kAddFriendTag));
        }
        view->closeCurWindow();
        GameData::getInstance()->setVisitedPlayer(nullptr);
    }
}

// In a tutorial, closing closes every window and moves the tutorial on; the cell of the slot more
// friends open only closes the window. Outside it, that cell sends the player to the friends.
TEST_F(LuBianXiaoDianViewTest, ClosingInATutorialClosesEveryWindowAndMovesItOn) {
    struct Case {
        int subStage;
        bool byFriendSlot;
        int friendWindows;
        std::vector<std::string> tutorial;
    };
    const Case cases[] = {
        {0, false, 0, {}},
        {1, false, 0, {"next"}},
        {0, true, 1, {}},
        {1, true, 0, {"next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subStage) + (c.byFriendSlot ? " friend slot" : " close"));
        windowManager_->friendWindows = 0;
        tutorial_->calls.clear();
        tutorial_->subStage = c.subStage;
        engine::RefPtr<CustomerLayer> below(CustomerLayer::create(manager()->getCurWindowPriority()));
        manager()->addWindow(below.get());
        LuBianXiaoDianView* view = openShop();
        java_.clear();
        if (c.byFriendSlot)
            tapOn(view->getCells()[6]);
        else
            tapOn(view->getButton(LuBianXiaoDianView::kCloseTag));
        EXPECT_EQ(shown<LuBianXiaoDianView>(), nullptr);
        EXPECT_EQ(below->getParent() != nullptr, c.subStage == 0);
        EXPECT_EQ(windowManager_->friendWindows, c.friendWindows);
        EXPECT_EQ(tutorial_->calls, c.tutorial);
        EXPECT_GE(bannerCalls(ThirdPartyManager::kHideBannerAd), 1);
        tutorial_->subStage = 0;
        manager()->removeAllWindow();
    }
}

// A cancelled press opens what a tap opens, but never collects, buys a slot or buys a listing.
TEST_F(LuBianXiaoDianViewTest, ACancelledPressNeverTrades) {
    struct Case {
        const char* shown;
        int cell;
        bool opensChild;
    };
    const Case cases[] = {
        {nullptr, 2, true},      // empty: the listing window
        {nullptr, 0, true},      // on sale: the change window
        {nullptr, 1, false},     // sold: no collect
        {nullptr, 5, false},     // the slot to buy: not bought
        {"friend-a", 0, false},  // another farm's listing: not bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        if (c.shown)
            visit(c.shown);
        LuBianXiaoDianView* view = openShop();
        const int gold = host_->gold;
        const int money = host_->money;
        const PlayerOrder* order = view->getCells()[static_cast<std::size_t>(c.cell)]->getOrder();
        const int status = order->status;
        const engine::Point at = cellPoint(view, c.cell);
        const std::size_t children = view->getChildrenCount();
        touchBegan(at);
        touchCancelled(at);
        stepFrames(1);
        EXPECT_EQ(view->getChildrenCount() > children, c.opensChild);
        EXPECT_EQ(order->status, status);
        EXPECT_EQ(host_->gold, gold);
        EXPECT_EQ(host_->money, money);
        EXPECT_TRUE(queued().size() <= 1u) << queued().back();
        view->closeCurWindow();
        GameData::getInstance()->setVisitedPlayer(nullptr);
    }
}

// The window's own calls take it away while they run: an arrow with the real friend manager's visit
// (which closes every window), and closing in a tutorial. Called as its menu calls them, with only the
// window layer holding the window.
TEST_F(LuBianXiaoDianViewTest, ItsOwnCallsTearTheWindowDownSafely) {
    FriendManager::Destory();
    LuBianXiaoDianView* view = openShop();
    view->menuCallback(view->getButton(LuBianXiaoDianView::kNextArrowTag));
    EXPECT_EQ(shown<LuBianXiaoDianView>(), nullptr);
    EXPECT_NE(manager()->getLoadingView(), nullptr);
    EXPECT_EQ(queued().back().rfind("80007|friend-a", 0), 0u) << queued().back();

    manager()->removeAllWindow();
    GameData::getInstance()->isSwitchingFarms = false;
    tutorial_->subStage = 1;
    view = openShop();
    view->menuCallback(view->getButton(LuBianXiaoDianView::kCloseTag));
    EXPECT_EQ(manager()->getChildCount(), 0);
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"next"});
    tutorial_->subStage = 0;
}

}  // namespace
