// Offscreen screenshots (960 x 640) of the roadside shop window over the rich farm, at home and
// visiting friend-a, saved under build/<preset>/roadside-shop-*.png and checked at chosen points: the
// title plate, the neighbour plates, the cells of a listing, a sold slot, the slot more friends open,
// a locked listing and another farm's sold one.
#include <gtest/gtest.h>

#include <string>

#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/PlayerOrderCell.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kTitlePlate = 0xFFCC80FF;
constexpr std::uint32_t kNeighbourPlate = 0xD7CCC8FF;
constexpr std::uint32_t kCellGround = 0xBCAAA4FF;
constexpr std::uint32_t kFriendsMark = 0xBA68C8FF;
constexpr std::uint32_t kAdvertMark = 0xFFEE58FF;
constexpr std::uint32_t kBuyButton = 0x26A69AFF;

class LuBianXiaoDianScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    LuBianXiaoDianScreenshotTest() : EconomyShotFixture("roadside-shop-") {}
    void TearDown() override {
        GameData::getInstance()->setVisitedPlayer(nullptr);
        EconomyShotFixture::TearDown();
    }
    LuBianXiaoDianView* open() {
        manager()->showLuBianXiaoDianWindow();
        return shown<LuBianXiaoDianView>();
    }
    static engine::Point framePoint(LuBianXiaoDianView* view, float x, float y) {
        return view->getFrame()->convertToWorldSpace({x, y});
    }
};

TEST_F(LuBianXiaoDianScreenshotTest, TheShopAtHome) {
    if (!attached_)
        GTEST_SKIP() << "no offscreen GL";
    LuBianXiaoDianView* view = open();
    ASSERT_NE(view, nullptr);
    engine::Image shot = settled("home");
    EXPECT_TRUE(colorNear(at(shot, framePoint(view, 172, 343)), kTitlePlate, 24));
    EXPECT_TRUE(colorNear(at(shot, framePoint(view, 20, 350)), kNeighbourPlate, 24));
    EXPECT_TRUE(colorNear(at(shot, framePoint(view, 580, 350)), kNeighbourPlate, 24));
    const auto& cells = view->getCells();
    // Slot 1 on sale and advertised; slot 2 sold; the friends' slot.
    EXPECT_TRUE(colorNear(at(shot, pointOf(cells[0]->getAdvertMark(), 0.5f, 0.2f)), kAdvertMark, 24));
    EXPECT_TRUE(cells[1]->getSoldStamp()->isVisible());
    EXPECT_TRUE(colorNear(at(shot, pointOf(cells[6]->getFriendsIcon(), 0.3f, 0.3f)), kFriendsMark, 24));
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(cells[5]->getPriceButton()->getAddBtn(), 0.2f, 0.5f)), kBuyButton, 32));
    EXPECT_TRUE(colorNear(at(shot, pointOf(cells[2]->getBackground(), 0.05f, 0.5f)), kCellGround, 24));
}

TEST_F(LuBianXiaoDianScreenshotTest, TheShopVisitingAFriend) {
    if (!attached_)
        GTEST_SKIP() << "no offscreen GL";
    GameData::getInstance()->setVisitedPlayer(
        mox::Player::generateByAmf(testsupport::sampleRecord("friend-b"), nullptr));
    LuBianXiaoDianView* view = open();
    ASSERT_NE(view, nullptr);
    engine::Image shot = settled("visit");
    const auto& cells = view->getCells();
    ASSERT_EQ(cells.size(), 4u);
    // friend-b's slot 3 was sold: its ground is grey, no longer its colour.
    const std::uint32_t sold = at(shot, pointOf(cells[2]->getBackground(), 0.05f, 0.5f));
    EXPECT_FALSE(colorNear(sold, kCellGround, 8));
    const int r = static_cast<int>(sold >> 24 & 0xFF);
    const int g = static_cast<int>(sold >> 16 & 0xFF);
    const int b = static_cast<int>(sold >> 8 & 0xFF);
    EXPECT_LE(std::abs(r - g) + std::abs(g - b), 6) << std::hex << sold;
    EXPECT_TRUE(colorNear(at(shot, pointOf(cells[0]->getBackground(), 0.05f, 0.5f)), kCellGround, 24));
    // friend-b is rich's friend: no add-friend button.
    EXPECT_FALSE(view->getButton(LuBianXiaoDianView::kAddFriendTag)->isVisible());
}

}  // namespace
