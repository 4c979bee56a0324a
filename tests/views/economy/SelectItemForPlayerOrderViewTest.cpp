// The listing windows of the rich farm's roadside shop against the loopback game server: choosing an
// item, its count and price (single steps and held buttons), the advert, and the sale; then changing a
// listing on sale: withdrawing and advertising it.
#include "views/economy/SelectItemForPlayerOrderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "model/ItemConfig.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "views/economy/ChangePlayerOrderView.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

constexpr int kWindowPriority = -801000;
constexpr int kCorn = 102;  // 12 held; 7 gold a piece at most, no extra

class SelectItemForPlayerOrderViewTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    template <typename Window>
    Window* open(int slot) {
        Window* window = Window::create(kWindowPriority);
        window->initWithOrder(host_->getOrderByIndex(slot));
        windowLayer_->addChild(window);
        stepFrames(1);
        return window;
    }
    // The index of an item among the listed ones; -1 when it is not listed.
    static int cellOf(SelectItemForPlayerOrderView* window, int item) {
        const std::vector<int>& ids = window->getItemIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == item)
                return static_cast<int>(i);
        }
        return -1;
    }
    void tapItem(SelectItemForPlayerOrderView* window, int item) {
        const int i = cellOf(window, item);
        ASSERT_GE(i, 0) << item;
        tapOn(window->getCells()[static_cast<std::size_t>(i)]);
    }
};

// The chosen count is half the stock (at least 1, at most 10) at the suggested unit price.
TEST_F(SelectItemForPlayerOrderViewTest, ChoosingAnItemOffersHalfTheStockAtTheSuggestedPrice) {
    for (auto [held, count] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {25, 10}}) {
        SCOPED_TRACE(held);
        host_->foods->setObject(engine::Integer::create(held), std::to_string(kCorn));
        SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
        tapItem(window, kCorn);
        EXPECT_EQ(window->getItem(), kCorn);
        EXPECT_EQ(window->getCount(), count);
        EXPECT_EQ(window->getPrice(), 7 * count);
        EXPECT_EQ(labelText(window->getCountLabel()), std::to_string(count) + "x");
        EXPECT_TRUE(window->getUseAd());  // the advert is free
        window->removeFromParent();
    }
}

// A row of unit prices 5 (suggested) and 8 (at most), 6 more for a listing of 10, 40 held: the unit
// price stays through count changes, clipped to the count's ceiling.
TEST_F(SelectItemForPlayerOrderViewTest, TheUnitPriceStaysThroughCountChangesWithinTheCeiling) {
    ItemConfig* corn = GameConfig::getRow<ItemConfig>(kCorn);
    const int kept[] = {corn->defaultGold, corn->sellGold, corn->sellExtGold};
    corn->defaultGold = 5;
    corn->sellGold = 8;
    corn->sellExtGold = 6;
    host_->foods->setObject(engine::Integer::create(40), std::to_string(kCorn));
    SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
    window->itemSelect(kCorn);
    EXPECT_EQ(window->getCount(), 10);
    EXPECT_EQ(window->getPrice(), 50);
    window->changeNum(9);
    EXPECT_EQ(window->getPrice(), 45);
    window->changeNum(10);
    EXPECT_EQ(window->getPrice(), 50);
    EXPECT_EQ(SelectItemForPlayerOrderView::ceiling(kCorn, 10), 86);
    EXPECT_EQ(SelectItemForPlayerOrderView::ceiling(kCorn, 9), 72);
    corn->sellExtGold = 15;
    window->changeGold(95);
    window->changeNum(9);
    EXPECT_EQ(window->getPrice(), 72);  // 9 x 9 = 81 over the ceiling
    corn->defaultGold = kept[0];
    corn->sellGold = kept[1];
    corn->sellExtGold = kept[2];
}

// A held price button first steps after 1 s, then every 0.2 s by 1, 2, 3, ... until near its bound.
TEST_F(SelectItemForPlayerOrderViewTest, AHeldPriceButtonStepsFasterUntilItsBound) {
    struct Case {
        int tag;
        int from;
        int count;
        std::vector<int> prices;
    };
    // Ceiling 20: three corn at 7 would be 21, so two corn (14) with the price set to 10, then four
    // (28, seen up to 20 by setting sellGold 5).
    ItemConfig* corn = GameConfig::getRow<ItemConfig>(kCorn);
    const int sellGold = corn->sellGold;
    corn->sellGold = 5;
    for (const Case& c : {Case{SelectItemForPlayerOrderView::kPriceUpTag, 10, 4, {11, 13, 16, 20, 20}},
                          Case{SelectItemForPlayerOrderView::kPriceDownTag, 12, 4, {11, 9, 6, 2, 1, 1}}}) {
        SCOPED_TRACE(c.tag);
        SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
        window->itemSelect(kCorn);
        window->changeNum(c.count);
        window->changeGold(c.from);
        engine::Node* step = window->getStepButton(c.tag);
        window->menuSelectCallback(step, MenuItemSingleImage::kStatusPressed);
        stepSeconds(0.9);
        EXPECT_EQ(window->getPrice(), c.from);
        std::vector<int> prices;
        stepSeconds(0.15);
        prices.push_back(window->getPrice());
        for (std::size_t i = 1; i < c.prices.size(); ++i) {
            stepSeconds(0.2);
            prices.push_back(window->getPrice());
        }
        EXPECT_EQ(prices, c.prices);
        window->menuSelectCallback(step, MenuItemSingleImage::kStatusReleased);
        stepSeconds(1);
        EXPECT_EQ(window->getPrice(), c.prices.back());
        window->removeFromParent();
    }
    corn->sellGold = sellGold;
}

TEST_F(SelectItemForPlayerOrderViewTest, TheListShowsTheStoresItemsAndASwipeChoosesNothing) {
    SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
    EXPECT_EQ(window->getKind(), 1);
    for (int id : window->getItemIds())
        EXPECT_GT(host_->getItems(id), 0) << id;
    EXPECT_EQ(window->getItemIds().front(), 101);  // 30 wheat, the most
    // A swipe over a cell scrolls; it chooses nothing.
    const engine::Point from = middleOf(window->getCells()[0]);
    touchBegan(from);
    touchMoved(from + engine::Point(0, 30));
    touchMoved(from + engine::Point(0, 60));
    touchEnded(from + engine::Point(0, 60));
    stepFrames(1);
    EXPECT_EQ(window->getItem(), 0);
    // The warehouse's tab shows the goods; an empty store an empty list of the view's height.
    tapOn(window->getTab(2));
    EXPECT_EQ(window->getKind(), 2);
    EXPECT_EQ(window->getItemIds().front(), 301);
    host_->goods = engine::Dictionary::create();
    window->typeSelect(2);
    EXPECT_TRUE(window->getCells().empty());
    EXPECT_EQ(window->getList()->getContentSize().height, 300);
}

TEST_F(SelectItemForPlayerOrderViewTest, SellingPutsTheGoodsOnSaleWithTheAdvertAndCloses) {
    SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
    stepFrames(1);
    EXPECT_FALSE(window->getSellButton()->isEnabled());  // nothing chosen
    tapItem(window, kCorn);
    stepFrames(1);
    EXPECT_TRUE(window->getSellButton()->isEnabled());
    EXPECT_TRUE(window->getCheckMark()->isVisible());
    EXPECT_TRUE(window->getAdvertCaption()->isVisible());
    EXPECT_FALSE(window->getWaitLabel()->isVisible());
    audio_->clearCalls();
    window->menuCallback(window->getSellButton());
    stepFrames(1);
    EXPECT_EQ(shown<SelectItemForPlayerOrderView>(), nullptr);
    EXPECT_TRUE(played(SelectItemForPlayerOrderView::kSellSound));
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90000|102,6,42,1,3"});
    EXPECT_EQ(host_->getOrderByIndex(3)->status, PlayerOrder::kOnSale);
    EXPECT_EQ(host_->getItems(kCorn), 6);
}

// During the advert's wait the window shows it and its price; paying it off keeps the advert chosen.
TEST_F(SelectItemForPlayerOrderViewTest, DuringTheAdvertsWaitItsPriceShowsAndPayingItOffChoosesIt) {
    host_->orderInfo->lastAdTime = static_cast<int>(GameData::getInstance()->secondNow()) - 100;
    SelectItemForPlayerOrderView* window = open<SelectItemForPlayerOrderView>(3);
    tapItem(window, kCorn);
    stepFrames(1);
    EXPECT_FALSE(window->getUseAd());
    EXPECT_TRUE(window->getFreeAdCaption()->isVisible());
    EXPECT_EQ(labelText(window->getWaitLabel()), stringFromTimeR(host_->orderInfo->nextFreeAdRetainTime()));
    EXPECT_EQ(window->getAdvertPrice()->getNum(), 4);
    const int money = host_->money;
    window->menuCallback(window->getAdvertButton());
    stepFrames(1);
    EXPECT_TRUE(window->getUseAd());
    EXPECT_EQ(host_->money, money - 4);
    EXPECT_EQ(shown<SelectItemForPlayerOrderView>(), window);
    EXPECT_TRUE(window->getCheckMark()->isVisible());
    EXPECT_EQ(sent("90007"), std::vector<std::string>{"90007|"});
}

TEST_F(SelectItemForPlayerOrderViewTest, WithdrawingClosesAndSoundsOnlyWhenDone) {
    for (int money : {0, 340}) {  // short first: the listing stays
        SCOPED_TRACE(money);
        host_->money = money;
        ChangePlayerOrderView* window = open<ChangePlayerOrderView>(1);
        EXPECT_EQ(labelText(window->getPriceLabel()), "050");
        EXPECT_EQ(labelText(window->getCountLabel()), "10");
        EXPECT_EQ(window->getWithdrawPrice()->getNum(), 1);
        EXPECT_FALSE(window->getAdvertButton()->isVisible());  // already advertised
        audio_->clearCalls();
        window->menuCallback(window->getWithdrawButton());
        stepFrames(1);
        EXPECT_EQ(shown<ChangePlayerOrderView>(), nullptr);
        EXPECT_EQ(played(ChangePlayerOrderView::kWithdrawSound), money > 0);
        EXPECT_EQ(host_->getOrderByIndex(1)->status, money > 0 ? PlayerOrder::kEmpty : PlayerOrder::kOnSale);
    }
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90002|1"});
}

TEST_F(SelectItemForPlayerOrderViewTest, AdvertisingAListingIsFreeWhenReadyElseItsWaitIsPaidFirst) {
    host_->getOrderByIndex(1)->ad = 0;
    host_->orderInfo->lastAdTime = static_cast<int>(GameData::getInstance()->secondNow()) - 100;
    ChangePlayerOrderView* window = open<ChangePlayerOrderView>(1);
    EXPECT_TRUE(window->getWaitLabel()->isVisible());
    EXPECT_EQ(labelText(window->getCaption()), getLocalizedString("freeAD", "免费广告"));
    EXPECT_EQ(window->getAdvertPrice()->getNum(), 4);
    window->menuCallback(window->getAdvertButton());
    stepFrames(1);
    EXPECT_EQ(shown<ChangePlayerOrderView>(), window);  // paid off: the free advert is offered
    EXPECT_FALSE(window->getWaitLabel()->isVisible());
    EXPECT_EQ(labelText(window->getCaption()), getLocalizedString("publicAddTime", "发布3小时广告"));
    window->menuCallback(window->getAdvertButton());
    stepFrames(1);
    EXPECT_EQ(shown<ChangePlayerOrderView>(), nullptr);
    EXPECT_EQ(host_->getOrderByIndex(1)->ad, 1);
    EXPECT_EQ(sent("9000"), (std::vector<std::string>{"90007|", "90001|1"}));
}

}  // namespace
