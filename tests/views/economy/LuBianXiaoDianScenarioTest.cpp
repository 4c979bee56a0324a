// The roadside shop window played against the loopback game server's account engine: the rich farm
// collects, lists, advertises, withdraws and buys a slot at home, a sale done on the server reaches
// its cell, and the stored farm says the same after a restart; visiting friend-a, it buys a listing,
// sees one bought by another first, and stops at a lack of gold or storage and at a locked listing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/I18nLocal.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/RoadsideShopFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/economy/ChangePlayerOrderView.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/PlayerOrderCell.h"
#include "views/economy/SelectItemForPlayerOrderView.h"
#include "world/LabelText.h"

namespace {

constexpr int kCorn = 102;

class LuBianXiaoDianScenarioTest : public economy_test::RoadsideShopFixture {
protected:
    void SetUp() override {
        RoadsideShopFixture::SetUp();
        playAgainstTheAccountEngine();
    }
    PlayerOrderCell* cell(int index) const {
        return shown<LuBianXiaoDianView>()->getCells()[static_cast<std::size_t>(index)];
    }
    // The first child window of a class the shop window opened.
    template <typename Child>
    static Child* child(LuBianXiaoDianView* view) {
        for (engine::Node* node : view->getChildren()) {
            if (auto* found = dynamic_cast<Child*>(node))
                return found;
        }
        return nullptr;
    }
    // A button's action as a confirmed tap (its tap-twice mode is the listing windows' own test), once
    // a frame has enabled it; the button may close its window.
    void press(engine::Node* button) {
        stepFrames(1);
        engine::RefPtr<engine::MenuItem> item(static_cast<engine::MenuItem*>(button));
        ASSERT_TRUE(item->isEnabled());
        item->activate();
        auto* single = dynamic_cast<MenuItemSingleImage*>(item.get());
        if (single && single->isInsecondConfirm())
            single->activate();
        stepFrames(1);
    }
    void sell(LuBianXiaoDianView* view, int index, bool payAdvert) {
        tapOn(cell(index));
        auto* select = child<SelectItemForPlayerOrderView>(view);
        ASSERT_NE(select, nullptr);
        select->itemSelect(kCorn);
        if (payAdvert)
            press(select->getAdvertButton());
        press(select->getSellButton());
    }
};

TEST_F(LuBianXiaoDianScenarioTest, AtHomeEverySlotActionReachesTheStoredFarm) {
    LuBianXiaoDianView* view = openShop();
    ASSERT_EQ(view->getCells().size(), 7u);
    EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().width, 480);

    // Slot 2 was sold to friend-b for 40.
    audio_->clearCalls();
    tapOn(cell(1));
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90005|2"});
    EXPECT_TRUE(played("pickup.mp3"));
    EXPECT_EQ(host_->getPlayerOptTimes(5, 0), 1);
    EXPECT_EQ(host_->getPlayerOptTimes(5, 40), 1);
    EXPECT_EQ(labelText(cell(1)->getTextLabel()), getLocalizedString("Click", "Click"));

    // Corn into slot 3: half of 12 at 7 each, the free advert on.
    tapOn(cell(2));
    auto* select = child<SelectItemForPlayerOrderView>(view);
    ASSERT_NE(select, nullptr);
    select->itemSelect(kCorn);
    EXPECT_EQ(select->getCount(), 6);
    EXPECT_EQ(select->getPrice(), 42);
    EXPECT_TRUE(select->getUseAd());
    press(select->getSellButton());
    EXPECT_EQ(sent("9000").back(), "90000|102,6,42,1,3");
    EXPECT_EQ(cell(2)->getOrder()->status, PlayerOrder::kOnSale);
    EXPECT_EQ(cell(2)->getOrder()->ownName, "farmer-rich");  // the reply's record
    EXPECT_EQ(labelText(cell(2)->getCountLabel()), "6x");
    EXPECT_TRUE(cell(2)->getAdvertMark()->isVisible());

    // The next advert waits 300 s: paying it off costs ceil(300 / 60).
    const int money = host_->money;
    sell(view, 3, true);
    EXPECT_EQ(host_->money, money - 5);
    const std::vector<std::string> afterAdvert = sent("9000");
    ASSERT_GE(afterAdvert.size(), 2u);
    EXPECT_EQ(afterAdvert[afterAdvert.size() - 2], "90007|");
    EXPECT_EQ(afterAdvert.back(), "90000|102,3,21,1,4");

    // Withdrawing slot 1.
    tapOn(cell(0));
    auto* change = child<ChangePlayerOrderView>(view);
    ASSERT_NE(change, nullptr);
    press(change->getWithdrawButton());
    EXPECT_EQ(sent("9000").back(), "90002|1");
    EXPECT_EQ(cell(0)->getOrder()->status, PlayerOrder::kEmpty);

    // The slot to buy becomes slot 6.
    ASSERT_EQ(cell(5)->getOrder()->status, PlayerOrderCell::kBuySlotStatus);
    tapOn(cell(5));
    if (GameData::getInstance()->needSecondConfirm())
        tapOn(cell(5));
    EXPECT_EQ(sent("90006"), std::vector<std::string>{"90006|"});
    ASSERT_EQ(view->getCells().size(), 8u);
    EXPECT_EQ(cell(5)->getOrder()->position, 6);
    EXPECT_EQ(cell(5)->getOrder()->status, PlayerOrder::kEmpty);
    EXPECT_EQ(cell(6)->getOrder()->status, PlayerOrderCell::kBuySlotStatus);
    EXPECT_EQ(dialogs_->outOfStep, 0);

    // friend-a buys slot 3 on the server, which pushes the slot.
    sellOnServer(3, "friend-a", "Apple Farm");
    EXPECT_TRUE(cell(2)->getSoldStamp()->isVisible());
    EXPECT_EQ(cell(2)->getBuyerName()->getString(), "Apple Farm");

    // A restart reads the same shop and purse from the server.
    mox::Player* again = stored();
    ASSERT_EQ(again->playerOrderList->count(), 6u);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(again->getOrderByIndex(n)->position, n);
        const int status = n == 3 ? PlayerOrder::kSold : host_->getOrderByIndex(n)->status;
        EXPECT_EQ(again->getOrderByIndex(n)->status, status);
    }
    EXPECT_EQ(again->orderInfo->maxCapacity, 5);
    EXPECT_EQ(again->gold, host_->gold);
    EXPECT_EQ(again->money, host_->money);
    EXPECT_EQ(again->getItems(kCorn), host_->getItems(kCorn));
}

// With tap-twice buying, the first tap on the slot to buy only arms its price button.
TEST_F(LuBianXiaoDianScenarioTest, TapTwiceBuyingArmsTheSlotPriceBeforeItBuys) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        // Bit 7 set: one tap buys.
        host_->notifyOption = twice ? host_->notifyOption & ~(1 << 7) : host_->notifyOption | (1 << 7);
        const int money = host_->money;
        LuBianXiaoDianView* view = openShop();
        const int slot = static_cast<int>(view->getCells().size()) - 2;
        tapOn(cell(slot));
        EXPECT_EQ(host_->money, twice ? money : money - 10);
        if (twice) {
            EXPECT_TRUE(cell(slot)->getPriceButton()->getAddBtn()->isInsecondConfirm());
            tapOn(cell(slot));
            EXPECT_EQ(host_->money, money - 10);
        }
        view->closeCurWindow();
    }
    EXPECT_EQ(sent("90006").size(), 2u);
    EXPECT_EQ(stored()->money, host_->money);
}

TEST_F(LuBianXiaoDianScenarioTest, VisitingBuysAListingOnceWithTheReply) {
    visit("friend-a");
    LuBianXiaoDianView* view = openShop();
    ASSERT_EQ(view->getCells().size(), 4u);
    const int gold = host_->gold;
    const int wheat = host_->getItems(101);
    tapOn(cell(0));
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90004|1,friend-a"});
    EXPECT_EQ(host_->gold, gold - 30);
    EXPECT_EQ(host_->getItems(101), wheat + 5);
    EXPECT_EQ(view->getLastBoughtIndex(), 0);
    EXPECT_TRUE(cell(0)->getSoldLabel()->isVisible());
    EXPECT_TRUE(cell(0)->getBackground()->isGray());
    tapOn(cell(0));
    EXPECT_EQ(sent("9000").size(), 1u);
    EXPECT_EQ(stored()->gold, host_->gold);

    // The locked 422 only taps.
    audio_->clearCalls();
    tapOn(cell(1));
    EXPECT_TRUE(played("Menu_Tap.wav"));
    EXPECT_EQ(sent("9000").size(), 1u);
    EXPECT_EQ(shown<LuBianXiaoDianView>(), view);
}

// A reply may name an item the tables lack: the listing shows locked and is never bought.
TEST_F(LuBianXiaoDianScenarioTest, AListingOfAnItemWithoutARowIsLockedAndNotBought) {
    visit("friend-a");
    LuBianXiaoDianView* view = openShop();
    PlayerOrder* pushed = PlayerOrder::generateByAmf(
        testsupport::sampleRecord("friend-a")->valueForKey("playerOrderList")->getChildAt(2));
    pushed->itemId = 9999;
    loopback_->channel.push(91004, pushed->toAmf());
    for (int frame = 0; frame < 300 && cell(2)->getOrder()->itemId != 9999; ++frame) {
        stepFrames(1);
        testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    ASSERT_EQ(cell(2)->getOrder()->itemId, 9999);
    EXPECT_TRUE(cell(2)->getLockCover()->isVisible());
    EXPECT_EQ(labelText(cell(2)->getLockLabel()), getLocalizedString("UnLock", "UnLock"));
    tapOn(cell(2));
    EXPECT_TRUE(sent("9000").empty());
    EXPECT_EQ(shown<LuBianXiaoDianView>(), view);
}

TEST_F(LuBianXiaoDianScenarioTest, AListingBoughtByAnotherFirstShowsTheTipAndCostsNothing) {
    visit("friend-a");
    // Someone bought slot 3 on the server before rich's tap.
    loopback_->channel.setHandler(90004, [](const devserver::GameChannel::Command&) {
        mox::MoxASObject* reply = devserver::GameChannel::object(2);
        PlayerOrder* sold = PlayerOrder::generateByAmf(
            testsupport::sampleRecord("friend-a")->valueForKey("playerOrderList")->getChildAt(2));
        sold->status = PlayerOrder::kSold;
        devserver::GameChannel::add(reply, "succ", mox::MoxASObject::objectWithInt(0));
        devserver::GameChannel::add(reply, "order", sold->toAmf());
        return reply;
    });
    LuBianXiaoDianView* view = openShop();
    const int gold = host_->gold;
    const int corn = host_->getItems(kCorn);
    tapOn(cell(2));
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90004|3,friend-a"});
    EXPECT_EQ(host_->gold, gold);
    EXPECT_EQ(host_->getItems(kCorn), corn);
    EXPECT_EQ(tips_->tips.back(), getLocalizedString("alreadyBuyByOthers", "已经被其他人购买"));
    EXPECT_EQ(cell(2)->getOrder()->status, PlayerOrder::kSold);
    EXPECT_EQ(shown<LuBianXiaoDianView>(), view);
}

// Without the gold or the storage the purchase window opens, the shop closes, nothing is sent.
TEST_F(LuBianXiaoDianScenarioTest, APurchaseShortOfGoldOrStorageClosesTheShopForItsWindow) {
    visit("friend-a");
    const int gold = host_->gold;
    const int wheat = host_->getItems(101);
    for (bool shortOfGold : {true, false}) {
        SCOPED_TRACE(shortOfGold ? "gold" : "storage");
        host_->gold = shortOfGold ? 10 : gold;
        host_->foods->setObject(engine::Integer::create(shortOfGold ? wheat : host_->foodsMax()), "101");
        openShop();
        tapOn(cell(2));
        EXPECT_EQ(shown<LuBianXiaoDianView>(), nullptr);
        if (shortOfGold)
            EXPECT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
        else
            EXPECT_NE(shown<CapacityNoEnoughWindow>(), nullptr);
        EXPECT_TRUE(sent("90004").empty());
        manager()->removeAllWindow();
    }
}

}  // namespace
