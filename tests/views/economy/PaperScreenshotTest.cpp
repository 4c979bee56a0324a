// Offscreen screenshots (960 x 640) of the newspaper with the day's offer and of both offer panels over
// the rich farm, saved under build/<preset>/paper-*.png and checked at chosen points: the offer card,
// a plain and a visited listing, the price bar, the refresh button, the buy buttons, the pack and the
// badge.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "state/GameData.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyEveryDayOfferWindow.h"
#include "views/economy/OfferConfigNode.h"
#include "views/economy/PaperInfoCell.h"
#include "views/economy/PaperWindow.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kOfferCard = 0xFFF8E1FF;
constexpr std::uint32_t kCard = 0xE3F2FDFF;
constexpr std::uint32_t kVisitedCard = 0xBCAAA4FF;
constexpr std::uint32_t kPriceBar = 0xFFE082FF;
constexpr std::uint32_t kRefresh = 0x4DB6ACFF;
constexpr std::uint32_t kDialogButton = 0x66BB6AFF;
constexpr std::uint32_t kPack = 0x4FC3F7FF;
constexpr std::uint32_t kBadge = 0xFFCA28FF;

class PaperScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    PaperScreenshotTest() : EconomyShotFixture("paper-") {}
};

TEST_F(PaperScreenshotTest, TheNewspaperWithTheOffer) {
    // Past rich's offer time, with listings kept from a request a minute ago.
    advance(3700);
    engine::Array* listings = engine::Array::create();
    // Seven and the offer fill the newspaper: the refresh button is on.
    for (int i = 0; i < 7; ++i) {
        PlayerOrder* order = PlayerOrder::createEmptyOrder(i + 1);
        order->ownName = "friend-a";
        order->ownShowName = "Apple Farm";
        order->itemId = 101 + i % 2;
        order->itemNum = 5;
        order->gold = 30 + i;
        order->status = PlayerOrder::kOnSale;
        order->visited = i == 1;
        listings->addObject(order);
    }
    host_->paperOrderList = listings;
    host_->orderInfo->lastReqOrderTime = static_cast<int>(GameData::getInstance()->secondNow()) - 60;
    manager()->showPaperWindow();
    auto* paper = shown<PaperWindow>();
    ASSERT_NE(paper, nullptr);
    engine::Image shot = settled("newspaper");
    ASSERT_TRUE(paper->getOfferCard()->isVisible());
    EXPECT_TRUE(colorNear(at(shot, pointOf(paper->getOfferCard(), 0.04f, 0.5f)), kOfferCard, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(paper->getCard(1), 0.04f, 0.5f)), kCard, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(paper->getCard(2), 0.04f, 0.5f)), kVisitedCard, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(paper->getCard(1), 0.96f, 0.12f)), kPriceBar, 24));
    EXPECT_TRUE(colorNear(at(shot, pointOf(paper->getRefreshButton(), 0.5f, 0.2f)), kRefresh, 24));
}

TEST_F(PaperScreenshotTest, BothOfferPanels) {
    manager()->showEveryDayOfferWindow(BuyEveryDayOfferWindow::kItemOfferType);
    auto* item = shown<BuyEveryDayOfferWindow>();
    ASSERT_NE(item, nullptr);
    engine::Image shot = settled("offer-item");
    engine::Node* buy = button(item->getPanel(), BuyEveryDayOfferWindow::kBuyTag);
    EXPECT_TRUE(colorNear(at(shot, pointOf(buy, 0.06f, 0.5f)), kDialogButton, 24));
    item->removeFromParent();

    host_->moneyOffer = 7;
    host_->buyMoneyOfferEndTime = static_cast<int>(GameData::getInstance()->secondNow()) + 3725;
    manager()->showEveryDayOfferWindow(BuyEveryDayOfferWindow::kStoreOfferType);
    auto* store = shown<BuyEveryDayOfferWindow>();
    ASSERT_NE(store, nullptr);
    shot = settled("offer-store");
    EXPECT_TRUE(colorNear(at(shot, pointOf(store->getPanel(), 0, 0) + engine::Point(45, 215)), kPack, 24));
    EXPECT_TRUE(colorNear(at(shot, pointOf(store->getPanel(), 0, 0) + engine::Point(316, 144)), kBadge, 24));
}

}  // namespace
