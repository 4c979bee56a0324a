// Offscreen screenshots (960 x 640) of the gift-card mailbox's three views and of the voucher window
// over the rich farm, saved under build/<preset>/cards-*.png and checked at chosen points.
#include <gtest/gtest.h>

#include "model/Player.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/MyLiJuanView.h"
#include "views/economy/ReceiveGiftView.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kGiftCard = 0xFFF8E1FF;
constexpr std::uint32_t kTotalPicture = 0xF8BBD0FF;
constexpr std::uint32_t kSmallCard = 0xFFCC80FF;
constexpr std::uint32_t kSpecialCard = 0xCE93D8FF;
constexpr std::uint32_t kSurprise = 0xFFD54FFF;
constexpr std::uint32_t kLabelButton = 0x42A5F5FF;
constexpr std::uint32_t kBuyButton = 0x26A69AFF;

class CardsScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    CardsScreenshotTest() : EconomyShotFixture("cards-") {}

    ReceiveGiftView* openMailbox() {
        manager()->showCanReceiveLiPinView();
        return shown<ReceiveGiftView>();
    }
};

TEST_F(CardsScreenshotTest, TheMailboxsCardTotalAndBonuses) {
    ReceiveGiftView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    engine::Image shot = settled("card");
    // The card between its texts and the head frame, and the collect button below it.
    EXPECT_TRUE(colorNear(at(shot, pointOf(view->getView(), 0, 0) + engine::Point(300, 130)), kGiftCard, 16));
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(view->getView(), 0, 0) + engine::Point(80, 20)), kLabelButton, 24));

    view->menuCallback(button(view->getView(), ReceiveGiftView::kButtonTag, ReceiveGiftView::kMenuTag));
    shot = settled("total");
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(view->getView(), 0, 0) + engine::Point(20, 300)), kTotalPicture, 16));

    view->showChangeView();
    shot = settled("bonuses");
    EXPECT_TRUE(colorNear(at(shot, pointOf(view->getCard(1), 0.1f, 0.5f)), kSmallCard, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(view->getCard(4), 0.1f, 0.5f)), kSpecialCard, 16));
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(view->getColumn(2), 0, 0) + engine::Point(70, 15)), kSurprise, 24));
    // The half-black shade over the farm, outside the panel.
    const std::uint32_t shade = at(shot, {5, 5});
    EXPECT_LT((shade >> 24) & 0xFF, 0x90u);
}

TEST_F(CardsScreenshotTest, TheVouchers) {
    manager()->showMyLiJuanWindow();
    auto* view = shown<MyLiJuanView>();
    ASSERT_NE(view, nullptr);
    engine::Image shot = settled("vouchers");
    for (int slot = 0; slot < MyLiJuanView::kVouchers; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(
            colorNear(at(shot, pointOf(view->getBuyButton(slot)->getAddBtn(), 0.1f, 0.5f)), kBuyButton, 24));
        EXPECT_GT(view->getCount(slot)->getContentSize().height, 46);  // the count under the picture
    }
}

}  // namespace
