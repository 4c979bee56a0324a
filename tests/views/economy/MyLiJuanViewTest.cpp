// The voucher window on the rich farm against the loopback game server with its account engine: the
// prices follow the item table, a purchase adds one voucher on both sides, a shortage opens the premium
// shop, and the tooltip follows the finger over the pictures.
#include "views/economy/MyLiJuanView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/scene/LabelTTF.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemInfoTip.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"

namespace {

using economy_test::FarmWindowsFixture;

class MyLiJuanViewTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
        installRules();
    }
    MyLiJuanView* openVouchers() {
        manager()->showMyLiJuanWindow();
        stepSeconds(0.5);
        return shown<MyLiJuanView>();
    }
    // A tap on the slot's buy button, and the confirming one when the player asks for tap-twice buying.
    void buy(MyLiJuanView* view, int slot) {
        MenuItemSingleImage* button = view->getBuyButton(slot)->getAddBtn();
        tapOn(button);
        if (shown<MyLiJuanView>() == view && button->isInsecondConfirm())
            tapOn(button);
    }
};

TEST_F(MyLiJuanViewTest, EachSlotShowsItsPriceAndStockAndABuyAddsExactlyOne) {
    MyLiJuanView* view = openVouchers();
    ASSERT_NE(view, nullptr);
    for (int slot = 0; slot < MyLiJuanView::kVouchers; ++slot) {
        SCOPED_TRACE(slot);
        const int item = MyLiJuanView::kFirstVoucher + slot;
        EXPECT_EQ(view->getBuyButton(slot)->getPriceTag()->getNum(),
                  GameConfig::getRow<ItemConfig>(item)->buyMoney);
        EXPECT_EQ(view->getCount(slot)->getNum(), host_->getItems(item));
    }
    const int money = host_->money;
    const int held = host_->getItems(4);
    buy(view, 0);
    EXPECT_EQ(sent("60000|"), std::vector<std::string>{"60000|4:1,"});
    EXPECT_EQ(host_->getItems(4), held + 1);
    EXPECT_EQ(host_->money, money - 5);
    EXPECT_EQ(view->getCount(0)->getNum(), held + 1);
    EXPECT_EQ(stored()->getItems(4), held + 1);
    EXPECT_EQ(stored()->money, host_->money);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(shown<MyLiJuanView>(), view);
}

TEST_F(MyLiJuanViewTest, ShortOfMoneyThePremiumShopOpensAndTheVouchersClose) {
    MyLiJuanView* view = openVouchers();
    host_->money = 49;
    buy(view, 3);  // 50 for the last voucher
    EXPECT_EQ(shown<MyLiJuanView>(), nullptr);
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    EXPECT_EQ(host_->getItems(7), 0);
}

TEST_F(MyLiJuanViewTest, TheTooltipFollowsTheFingerOverThePictures) {
    MyLiJuanView* view = openVouchers();
    const engine::Point first = middleOf(view->getCount(0));
    touchBegan(first);
    ASSERT_NE(view->getTip(), nullptr);
    // Its lower middle 30 points above the finger.
    const engine::Point corner = view->getTip()->convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, first.x - 100, 1);
    EXPECT_NEAR(corner.y, first.y + 30, 1);
    touchMoved(middleOf(view->getCount(2)));
    ASSERT_NE(view->getTip(), nullptr);
    EXPECT_EQ(view->getTip()->getParent(), view);
    touchMoved(middleOf(view->getPanel()) + engine::Point(0, 80));  // off every picture
    EXPECT_EQ(view->getTip(), nullptr);
    touchMoved(first);
    EXPECT_NE(view->getTip(), nullptr);
    touchEnded(first);
    EXPECT_EQ(view->getTip(), nullptr);
    EXPECT_EQ(shown<MyLiJuanView>(), view);
    view->menuCallback(button(view->getPanel(), MyLiJuanView::kCloseTag, MyLiJuanView::kMenuTag));
    EXPECT_EQ(shown<MyLiJuanView>(), nullptr);
}

}  // namespace
