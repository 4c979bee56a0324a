// The newspaper on the rich farm against the loopback game server's account engine: its listings come
// from a 90003 that the engine applies to the stored account and the test fills with listings; pages,
// swipes, the refresh and its price, the visit of a listing's owner, the day's offer bought through its
// window (stored too), the tutorial's tap, and the banner advert leaving with the window.
#include "views/economy/PaperWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "tests/views/economy/RoadsideShopFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/PageBarLayer.h"
#include "views/economy/BuyEveryDayOfferWindow.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/OfferConfigNode.h"
#include "views/economy/PaperInfoCell.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"

namespace {

using economy_test::RoadsideShopFixture;

// Rich's next offer time is 1700003600: the offer is due a second later.
constexpr double kOfferDue = 3700;
constexpr double kOfferNotYetDue = 3600;
constexpr int kListings = 13;
constexpr int kNoRow = 9999;

// The visits and summary requests the newspaper asks of the friend manager, recorded only.
class RecordedFriends : public FriendManager {
public:
    std::vector<std::pair<std::string, int>> visits;
    std::vector<std::string> asked;
    int visitOtherCityAction(const std::string& name, int source) override {
        visits.emplace_back(name, source);
        return kDone;
    }
    void addNeedSimpleInfo(const std::string& name) override { asked.push_back(name); }
};

class PaperWindowTest : public RoadsideShopFixture {
protected:
    void SetUp() override {
        RoadsideShopFixture::SetUp();
        playAgainstTheAccountEngine();
        // The engine applies the request to the stored account; the listings are the test's.
        loopback_->channel.setHandler(90003, [this](const devserver::GameChannel::Command& command) {
            mox::MoxASObject* reply = rules_->answer(command);
            mox::MoxASObject* listings = reply ? reply->valueForKey("playerOrderList") : nullptr;
            if (listings) {
                listings->getChildren()->removeAllObjects();
                for (int i = 0; i < listingCount_; ++i)
                    listings->getChildren()->addObject(listing(i)->toAmf());
            }
            return reply;
        });
        friends_ = new RecordedFriends();
        FriendManager::replaceInstance(friends_);
    }
    void TearDown() override {
        RoadsideShopFixture::TearDown();
        FriendManager::Destory();
        GameData::getInstance()->paperPage = 0;
    }

    // Listing i: friend-a's (a summary rich holds) for even i, else a stranger's; the goods of listing
    // unknownItemAt_ have no row.
    PlayerOrder* listing(int i) const {
        PlayerOrder* order = PlayerOrder::createEmptyOrder(i % 4 + 1);
        order->ownName = i % 2 == 0 ? "friend-a" : "stranger-" + std::to_string(i);
        order->ownShowName = i % 2 == 0 ? "Apple Farm" : "Stranger " + std::to_string(i);
        order->itemId = i == unknownItemAt_ ? kNoRow : 101;
        order->itemNum = 5;
        order->gold = 30 + i;
        order->ad = 1;
        order->status = PlayerOrder::kOnSale;
        return order;
    }
    // The clocks of the game and of the server moved together (a command sent at once, outside a
    // frame, reaches the server at the new time too).
    void later(double seconds) {
        advance(seconds);
        loopback_->channel.setServerTime(wallNow());
    }
    // The newspaper opened from the HUD, with the reply of its request applied.
    PaperWindow* open() {
        manager()->showPaperWindow();
        EXPECT_TRUE(settle());
        stepSeconds(0.5);  // past the open animation
        return shown<PaperWindow>();
    }
    std::vector<int> javaCodes() {
        std::vector<int> codes;
        for (const auto& call : java_.callsOf("thirdpartOpt"))
            codes.push_back(call.code);
        return codes;
    }
    bool bannerHidden() {
        const std::vector<int> codes = javaCodes();
        return !codes.empty() && codes.back() == ThirdPartyManager::kHideBannerAd;
    }
    std::vector<int> visibleCards(const PaperWindow* window) const {
        std::vector<int> shownCards;
        for (int i = 0; i < PaperWindow::kCards; ++i) {
            if (window->getCard(i)->isVisible())
                shownCards.push_back(i);
        }
        return shownCards;
    }
    // A finger moved along x from the middle of the panel.
    void swipe(const PaperWindow* window, float dx) {
        const engine::Point start = window->getPanel()->convertToWorldSpace({400, 20});
        touchBegan(start);
        touchMoved(start + engine::Point(dx / 2, 0));
        touchEnded(start + engine::Point(dx, 0));
        stepFrames(1);
    }

    RecordedFriends* friends_ = nullptr;
    int listingCount_ = kListings;
    int unknownItemAt_ = -1;
};

TEST_F(PaperWindowTest, TheDueOfferTakesTheFirstPlaceAndThirteenListingsMakeTwoPages) {
    later(kOfferDue);
    java_.clear();
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    // No listings kept: a free set is asked for at once.
    EXPECT_EQ(sent("90003"), std::vector<std::string>{"90003|0"});
    EXPECT_EQ(javaCodes().front(), ThirdPartyManager::kShowBannerAd);
    ASSERT_EQ(window->getListings()->count(), 14u);
    EXPECT_NE(dynamic_cast<OfferConfig*>(window->getListings()->objectAtIndex(0)), nullptr);
    EXPECT_EQ(window->getPageCount(), 2);
    EXPECT_EQ(window->getPageBar()->getPageCount(), 2);
    EXPECT_TRUE(window->getOfferCard()->isVisible());
    EXPECT_EQ(visibleCards(window), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The owner rich knows shows a head; a stranger's summary is asked for and the head waits.
    EXPECT_TRUE(window->getCard(1)->getHead()->isVisible());
    EXPECT_EQ(window->getCard(1)->getOrder()->ownName, "friend-a");
    EXPECT_FALSE(window->getCard(2)->getHead()->isVisible());
    EXPECT_NE(std::find(friends_->asked.begin(), friends_->asked.end(), "stranger-1"), friends_->asked.end());
    // friend-a has a tree waiting for help (the reply names it): its cards carry the marker.
    EXPECT_TRUE(window->getCard(1)->getChildByTag(PaperInfoCell::kHelpTag)->isVisible());
    EXPECT_FALSE(window->getCard(2)->getChildByTag(PaperInfoCell::kHelpTag)->isVisible());
    // Full (at least 8 entries): the refresh label shows.
    EXPECT_TRUE(window->getRefreshLabel()->isVisible());

    struct Swipe {
        float dx;
        int page;
    };
    for (Swipe s : {Swipe{-50, 0}, Swipe{-51, 1}, Swipe{-51, 0}, Swipe{51, 1}, Swipe{50, 1}}) {
        swipe(window, s.dx);
        EXPECT_EQ(window->getPage(), s.page) << s.dx;
    }
    EXPECT_FALSE(window->getOfferCard()->isVisible());
    EXPECT_EQ(visibleCards(window), (std::vector<int>{0, 1}));
    EXPECT_EQ(GameData::getInstance()->paperPage, 1);
}

TEST_F(PaperWindowTest, ThePaidRefreshCostsTheWaitAndShortOfMoneyTheWindowGoesWithTheBanner) {
    // Rich asked 100 s ago and the wait is 120 s: 30 s later the free request is due and starts a new
    // wait; 20 s after it about 100 s are left: ceil(100 / 60) = 2.
    later(30);
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    later(20);
    stepFrames(1);
    const int wait = host_->orderInfo->nextFreeRefreshRetainTime();
    EXPECT_GT(wait, 60);
    EXPECT_LE(wait, 100);
    EXPECT_EQ(host_->orderInfo->speedUpRefreshNeedMoney(), 2);
    EXPECT_EQ(labelText(window->getRefreshLabel()),
              getLocalizedFormat("useMoneyToRefresh", "花费%d砖石立即更新", {2}));
    const int money = host_->money;
    window->menuCallback(window->getRefreshButton());
    EXPECT_EQ(sent("90003"), (std::vector<std::string>{"90003|0", "90003|1"}));
    EXPECT_EQ(host_->money, money - 2);
    EXPECT_EQ(stored()->money, host_->money);
    EXPECT_EQ(shown<PaperWindow>(), window);

    host_->money = 0;
    java_.clear();
    window->menuCallback(window->getRefreshButton());
    stepFrames(1);
    EXPECT_EQ(shown<PaperWindow>(), nullptr);
    EXPECT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_TRUE(bannerHidden());
    EXPECT_EQ(sent("90003").size(), 2u);
}

TEST_F(PaperWindowTest, FewerListingsThanAFullPaperDisableTheRefreshUntilTheFreeOneIsDue) {
    listingCount_ = 3;
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(visibleCards(window), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(window->getRefreshLabel()->isVisible());
    EXPECT_FALSE(window->getRefreshButton()->isEnabled());
    later(121);
    stepFrames(1);
    EXPECT_TRUE(window->getRefreshButton()->isEnabled());
    EXPECT_EQ(labelText(window->getRefreshLabel()), getLocalizedString("freeRefresh", "免费更新"));
}

TEST_F(PaperWindowTest, AListingOfGoodsWithoutARowShowsTheDefaultPictureAndNoName) {
    listingCount_ = 2;
    unknownItemAt_ = 1;
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCard(1)->getOrder()->itemId, kNoRow);
    EXPECT_EQ(labelText(window->getCard(1)->getChildByTag(PaperInfoCell::kItemNameTag)), "");
    EXPECT_EQ(labelText(window->getCard(1)->getChildByTag(PaperInfoCell::kPriceTag)), "31");
    EXPECT_NE(window->getCard(1)->getChildByTag(PaperInfoCell::kIconTag), nullptr);
    EXPECT_NE(labelText(window->getCard(0)->getChildByTag(PaperInfoCell::kItemNameTag)), "");
}

TEST_F(PaperWindowTest, ATappedListingVisitsItsOwnerAndItsCardReopensAsVisited) {
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    PaperInfoCell* card = window->getCard(3);
    audio_->clearCalls();
    tapOn(card);
    ASSERT_EQ(friends_->visits.size(), 1u);
    EXPECT_EQ(friends_->visits[0],
              (std::pair<std::string, int>{"stranger-3", FriendManager::kToRoadsideShop}));
    EXPECT_TRUE(card->getOrder()->visited);
    EXPECT_TRUE(played("Menu_Tap.wav"));

    // A press released outside its card (on the card below) visits nobody.
    touchBegan(middleOf(window->getCard(4)));
    touchEnded(middleOf(window->getCard(8)));
    stepFrames(1);
    EXPECT_EQ(friends_->visits.size(), 1u);
    EXPECT_EQ(window->getPage(), 0);

    window->menuCallback(button(window->getPanel(), PaperWindow::kCloseTag));
    stepFrames(1);
    ASSERT_EQ(shown<PaperWindow>(), nullptr);
    // The kept listings are shown again while the free refresh waits; the visited card shows so.
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(sent("90003").size(), 1u);
    EXPECT_TRUE(window->getCard(3)->showsVisited());
    EXPECT_FALSE(window->getCard(4)->showsVisited());
}

TEST_F(PaperWindowTest, TheOfferCardOpensItsWindowWhichBuysItOnTheStoredAccountToo) {
    later(kOfferDue);
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    java_.clear();
    tapOn(window->getOfferCard());
    EXPECT_EQ(shown<PaperWindow>(), nullptr);
    EXPECT_TRUE(bannerHidden());
    auto* offer = shown<BuyEveryDayOfferWindow>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getType(), BuyEveryDayOfferWindow::kItemOfferType);
    EXPECT_EQ(labelText(offer->getPanel()->getChildByTag(BuyEveryDayOfferWindow::kPriceTag)), "13x");
    const int money = host_->money;
    const int bread = host_->getItems(401);
    offer->menuCallback(button(offer->getPanel(), BuyEveryDayOfferWindow::kBuyTag));
    EXPECT_EQ(sent("60008"), std::vector<std::string>{"60008|"});
    EXPECT_EQ(shown<BuyEveryDayOfferWindow>(), nullptr);
    EXPECT_EQ(host_->offerId, 0);
    EXPECT_EQ(host_->money, money - 13);
    EXPECT_EQ(host_->getItems(401), bread + 10);
    mox::Player* server = stored();
    EXPECT_EQ(server->offerId, 0);
    EXPECT_EQ(server->money, host_->money);
    EXPECT_EQ(server->getItems(401), host_->getItems(401));

    // Bought: the newspaper has no offer card any more.
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getOfferCard()->isVisible());
    EXPECT_EQ(window->getListings()->count(), static_cast<std::size_t>(kListings));
}

TEST_F(PaperWindowTest, AtItsOwnTimeTheOfferIsNeitherShownNorBought) {
    later(kOfferNotYetDue - 2);
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getOfferCard()->isVisible());
    // Exactly at the offer's time, with no frame between: still not due.
    later(host_->nextBuyOfferTime - GameData::getInstance()->secondNow());
    window->orderInfoChange(nullptr);
    EXPECT_FALSE(window->getOfferCard()->isVisible());
    EXPECT_EQ(visibleCards(window).size(), 12u);
    EXPECT_EQ(PlayerManager::getInstance()->buyOfferEveryDay(), PlayerManager::kRefused);
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(host_->offerId, 1);
    EXPECT_TRUE(sent("60008").empty());
}

// While the tutorial runs, the cards and the refresh do nothing and the first tap anywhere closes the
// window and advances the tutorial.
TEST_F(PaperWindowTest, InTheTutorialTheFirstTapClosesTheWindowAndAdvances) {
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    tutorial_->subStage = 604;
    window->menuCallback(window->getRefreshButton());
    EXPECT_EQ(sent("90003").size(), 1u);
    java_.clear();
    tapOn(window->getCard(0));
    EXPECT_EQ(shown<PaperWindow>(), nullptr);
    EXPECT_TRUE(friends_->visits.empty());
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"next"});
    EXPECT_TRUE(bannerHidden());
    tutorial_->subStage = 0;
}

// The visit closes every window from inside the newspaper's own touch: the window stays alive through
// the rest of its call (an ASan run shows any use after it was freed).
TEST_F(PaperWindowTest, TheRealVisitClosesTheNewspaperInsideItsTouch) {
    PaperWindow* window = open();
    ASSERT_NE(window, nullptr);
    FriendManager::Destory();
    friends_ = nullptr;
    PlayerOrder* order = window->getCard(0)->getOrder();
    engine::RefPtr<PlayerOrder> held(order);
    tapOn(window->getCard(0));
    EXPECT_EQ(shown<PaperWindow>(), nullptr);
    EXPECT_TRUE(held->visited);
    EXPECT_EQ(sent("80007"), std::vector<std::string>{"80007|friend-a"});
}

}  // namespace
