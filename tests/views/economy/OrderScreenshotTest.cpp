// Offscreen screenshots (960 x 640) of the order board, the visitor window, an open letter and the wheel
// with a prize over the rich farm, saved under build/<preset>/orders-*.png and checked at chosen points.
#include <gtest/gtest.h>

#include <string>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "model/Reward.h"
#include "model/SystemOrder.h"
#include "net/codec/MoxASObject.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "views/economy/OrderItemView.h"
#include "views/economy/RewardLetter.h"
#include "views/economy/ShowAdView.h"
#include "views/economy/SystemNpcOrderWindow.h"
#include "views/economy/SystemOrderView.h"
#include "views/economy/ZhuanPanWindow.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kSelectedCard = 0xFFF59DFF;
constexpr std::uint32_t kCoolingCard = 0x9E9E9EFF;
constexpr std::uint32_t kBubble = 0xFFFFFFFF;
// Shared by two tests: the customer's picture on the board and the one in the visitor window.
constexpr std::uint32_t kCustomer = 0xFFE0B2FF;
constexpr std::uint32_t kLabelButton = 0x42A5F5FF;
constexpr std::uint32_t kLetter = 0xFFF3E0FF;
constexpr std::uint32_t kBallPrize = 0xFFE082FF;
constexpr std::uint32_t kFreeButton = 0xFFA726FF;
// Equal to kLetter but kept apart, so that either recipe can change without moving the other's
// check.
constexpr std::uint32_t kAdvertPanel = 0xFFF3E0FF;
constexpr std::uint32_t kVideoOffer = 0x4FC3F7FF;
constexpr std::uint32_t kMoreGamesOffer = 0xAED581FF;

class OrderScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    // The prefix comes before each name given to settled(), so "board" is saved as
    // orders-board.png.
    OrderScreenshotTest() : EconomyShotFixture("orders-") {}
};

TEST_F(OrderScreenshotTest, TheBoardWithItsCoolingCard) {
    manager()->showSystemOrderView();
    auto* board = shown<SystemOrderView>();
    ASSERT_NE(board, nullptr);
    engine::Image shot = settled("board");
    // No card is tapped first: the board is expected to open with card 0 selected. The sample lies
    // 5% in from the card's left edge, at half its height.
    EXPECT_TRUE(colorNear(at(shot, pointOf(board->getCard(0), 0.05f, 0.5f)), kSelectedCard, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(board->getCard(1), 0.1f, 0.2f)), kCoolingCard, 24));
    // The customer's picture in the detail panel, the need rows below it.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(board->getFrame(), 0, 0) + engine::Point(451, 360)), kCustomer, 24));
    EXPECT_TRUE(board->getNeedRow(1)->isVisible());
}

TEST_F(OrderScreenshotTest, TheVisitorWindow) {
    // Needs a visitor order at index 0 of the loaded farm's list.
    manager()->showSystemNPCOrder(dynamic_cast<SystemOrder*>(host_->sysNpcOrderList->objectAtIndex(0)));
    auto* window = shown<SystemNpcOrderWindow>();
    ASSERT_NE(window, nullptr);
    engine::Image shot = settled("visitor");
    // Fraction 0, 0 is the frame's corner and the offset is in fixed points, so moving the bubble
    // within the frame means changing this offset too.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(window->getFrame(), 0, 0) + engine::Point(560, 470)), kBubble, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getPicture(), 0.5f, 0.5f)), kCustomer, 24));
}

TEST_F(OrderScreenshotTest, AnOpenLetter) {
    mox::MoxASObject* node = devserver::GameChannel::object();
    devserver::GameChannel::add(node, "title", mox::MoxASObject::objectWithString("rewardLetter:title:1"));
    devserver::GameChannel::add(node, "message",
                                mox::MoxASObject::objectWithString("rewardLetter:message:1"));
    devserver::GameChannel::add(node, "rewardItems", mox::MoxASObject::objectWithString("2:20"));
    devserver::GameChannel::add(node, "rewardKey", mox::MoxASObject::objectWithString("welcome-gift"));
    // Holds a reference of its own, so the reward outlives the frames stepped below.
    engine::RefPtr<Reward> reward(Reward::generateByAmf(node));
    manager()->showRewardWindow(reward.get());
    auto* letter = shown<RewardLetter>();
    ASSERT_NE(letter, nullptr);
    // The text layer, the button and the paper are checked in their unfolded state, so the
    // animation must have run before the shot is taken.
    stepSeconds(3);  // unfolded
    engine::Image shot = settled("letter");
    EXPECT_TRUE(letter->getTextLayer()->isVisible());
    EXPECT_TRUE(colorNear(at(shot, pointOf(letter->getButton(), 0.05f, 0.5f)), kLabelButton, 16));
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(letter->getLetter(), 0, 0) + engine::Point(100, 200)), kLetter, 24));
}

TEST_F(OrderScreenshotTest, TheWheelWithAPrize) {
    manager()->showZhuanPanWindow();
    auto* wheel = shown<ZhuanPanWindow>();
    ASSERT_NE(wheel, nullptr);
    engine::Dictionary* prize = engine::Dictionary::create();
    // The count is the value and the item id the key: three of item 401.
    prize->setObject(engine::Integer::create(3), "401");
    // Shows the prize directly, without a spin, so the picture doesn't depend on which prize is
    // drawn.
    wheel->showGetAni(prize);
    engine::Image shot = settled("wheel");
    // The sample is at (378, 51) from the panel's corner, 90 points below (378, 141), since y
    // grows upwards.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(wheel->getPanel(), 0, 0) + engine::Point(378, 141 - 90)), kBallPrize, 32));
    EXPECT_TRUE(colorNear(at(shot, pointOf(wheel->getFreeButton(), 0.05f, 0.5f)), kFreeButton, 24));
}

TEST_F(OrderScreenshotTest, TheAdvertWindow) {
    manager()->showAdView();
    auto* window = shown<ShowAdView>();
    ASSERT_NE(window, nullptr);
    engine::Image shot = settled("advert");
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getPanel(), 0.5f, 0.9f)), kAdvertPanel, 16));
    // Both offers are sampled at the same relative point. Their red parts, 0x4F and 0xAE, differ
    // by 95, far beyond the tolerance of 16, so swapped pictures would fail.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(window->getButton(ShowAdView::kVideoTag), 0.85f, 0.5f)), kVideoOffer, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getButton(ShowAdView::kMoreGamesTag), 0.85f, 0.5f)),
                          kMoreGamesOffer, 16));
}

}  // namespace
