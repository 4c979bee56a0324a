// Offscreen screenshots (960 x 640) of the roadside shop's listing windows over the rich farm, saved
// under build/<preset>/roadside-*.png and checked at chosen points: the storage tabs, the step, advert
// and withdraw buttons.
#include <gtest/gtest.h>

#include <string>

#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/ChangePlayerOrderView.h"
#include "views/economy/SelectItemForPlayerOrderView.h"

namespace {

using economy_test::FarmWindowsFixture;
using engine::test::colorNear;

constexpr int kWindowPriority = -801000;
// The recipes' fill colours.
constexpr std::uint32_t kTab = 0xFFE0B2FF;
constexpr std::uint32_t kStepDown = 0xEF5350FF;
constexpr std::uint32_t kStepUp = 0x26A69AFF;
constexpr std::uint32_t kAdvert = 0xFFEE58FF;
constexpr std::uint32_t kWithdraw = 0x90A4AEFF;

class PlayerOrderScreenshotTest : public world_test::ScreenshotFixture<FarmWindowsFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (!attached_)
            return;
        loadFarm("rich");
        centreOn(66, 60);
        stepFrames(1);
    }
    engine::Image settled(const std::string& name) {
        stepSeconds(0.5);
        return shoot(std::string("roadside-").append(name).append(".png"));
    }
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
};

TEST_F(PlayerOrderScreenshotTest, TheListingWindows) {
    auto* select = SelectItemForPlayerOrderView::create(kWindowPriority);
    select->initWithOrder(host_->getOrderByIndex(3));
    windowLayer_->addChild(select);
    select->itemSelect(102);
    engine::Image shot = settled("select");
    // The granary's tab in front of the warehouse's; both show their left edge.
    EXPECT_TRUE(colorNear(at(shot, pointOf(select->getTab(1), 0.1f, 0.9f)), kTab, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(select->getTab(2), 0.1f, 0.1f)), kTab, 16));
    EXPECT_TRUE(colorNear(
        at(shot, pointOf(select->getStepButton(SelectItemForPlayerOrderView::kCountDownTag), 0.5f, 0.15f)),
        kStepDown, 24));
    EXPECT_TRUE(colorNear(
        at(shot, pointOf(select->getStepButton(SelectItemForPlayerOrderView::kPriceUpTag), 0.1f, 0.5f)),
        kStepUp, 24));
    // The first cell's picture is drawn in the list.
    EXPECT_FALSE(colorNear(at(shot, pointOf(select->getCells()[0], 0.5f, 0.5f)), 0xFFF8E1FF, 8));
    select->removeFromParent();

    host_->getOrderByIndex(1)->ad = 0;
    auto* change = ChangePlayerOrderView::create(kWindowPriority);
    change->initWithOrder(host_->getOrderByIndex(1));
    windowLayer_->addChild(change);
    shot = settled("change");
    EXPECT_TRUE(colorNear(at(shot, pointOf(change->getWithdrawButton(), 0.1f, 0.5f)), kWithdraw, 24));
    EXPECT_TRUE(colorNear(at(shot, pointOf(change->getAdvertButton(), 0.5f, 0.2f)), kAdvert, 24));
}

}  // namespace
