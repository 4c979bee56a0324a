/*
 * Drives the buy widget through a real tap and through an item that has no price. The fixture
 * writes the images first, then each test creates the widget, initialises it and reads back its
 * menu, price tag and priorities. The menu's priority comes from the owning window when there is
 * one, and otherwise from the widget itself.
 */
#include "ui/BuyNeedMoneyItem.h"

#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"

namespace {

class BuyNeedMoneyItemTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeDigitAtlas();
        writeArt(BuyNeedMoneyItem::kButtonImage, 50, 50);
        writeArt(NumWithIconLayer::kBackgroundImage, 61, 31);
    }
};

TEST_F(BuyNeedMoneyItemTest, TapCallsTheOwnerWithTheWidget) {
    CustomerLayer* window = CustomerLayer::create(-801000);
    scene()->addChild(window);
    BuyNeedMoneyItem* buy = BuyNeedMoneyItem::create(window->getTouchPriority() - 200);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getContentSize(), engine::Size(61, 75));
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(buy->getAddBtn()->needSecondConfirm());  // no host player asks for it
    EXPECT_EQ(buy->getAddBtnPosition(), engine::Point(30, 50));

    engine::Ref* sender = nullptr;
    // This overload takes the amount to show directly, so the price tag reads "25".
    buy->initWithItem(25, window, [&](engine::Ref* from) { sender = from; });
    auto* menu = static_cast<engine::Menu*>(buy->getChildByTag(BuyNeedMoneyItem::kMenuTag));
    ASSERT_NE(menu, nullptr);
    // The window's -801000 less 128, although the widget itself was created at -801200.
    EXPECT_EQ(menu->getTouchPriority(), -801128);
    EXPECT_EQ(buy->getPriceTag()->getLabel()->getString(), "25");
    buy->setPosition(200, 200);
    window->addChild(buy);

    // The widget stands at (200, 200) and its button at (30, 50) within it, so the tap lands on
    // (230, 250).
    tap({230, 250});
    EXPECT_EQ(sender, buy);
    EXPECT_EQ(queuedSounds(), std::vector<std::string>{MenuItemSingleImage::kTapSound});
}

TEST_F(BuyNeedMoneyItemTest, UnknownItemIsPricedAtNothing) {
    BuyNeedMoneyItem* buy = BuyNeedMoneyItem::create(-801200);
    // With no window the menu starts from the widget's own priority: -801200 less 128 is -801328.
    buy->initWithItem(999, 4, nullptr, {});
    // Without an owning window the button is still served before the widget's own priority.
    EXPECT_EQ(static_cast<engine::Menu*>(buy->getChildByTag(BuyNeedMoneyItem::kMenuTag))->getTouchPriority(),
              -801328);
    EXPECT_EQ(buy->getItemId(), 999);
    EXPECT_EQ(buy->getCount(), 4);
    EXPECT_EQ(buy->getPriceTag()->getNum(), 0);
}

}  // namespace
