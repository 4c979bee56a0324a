// Offscreen screenshots of the rich sample farm's movers (a gift below the achievement board, the free
// mystery box on a free tile, the cart beside the order board) and of the star, repair and mystery-box
// windows (build/<preset>/movers-*.png), checked at chosen points.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "model/MysteryBox.h"
#include "model/Reward.h"
#include "net/codec/MoxASObject.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/MoversFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "world/BuildNeedRepairWindow.h"
#include "world/OpenMySteryWindow.h"
#include "world/StarInfoWindow.h"

namespace {

constexpr int kBrokenFlag = 117;
constexpr int kFeedMill = 128;

class MoversScreenshotTest : public world_test::ScreenshotFixture<movers_test::MoversFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (!attached_)
            return;
        script(0, 100, {99, 99, 99, 99, 99});
        loadTicking("rich");
    }
    // The windows' opening animation ends before the shot.
    engine::Image shootWindow(const std::string& name) {
        stepSeconds(0.5);
        return shoot(name);
    }
    // A screen point of a figure: a share of its width and height from its left-bottom corner.
    static engine::Point onFigure(engine::Node* figure, float sx, float sy) {
        const engine::Size size = figure->getContentSize();
        return GameMapUtil::mapPositionToScreenPosition(figure->getPosition() +
                                                        engine::Point(size.width * sx, size.height * sy));
    }
};

TEST_F(MoversScreenshotTest, TheGiftStandsBelowTheAchievementBoardAndTheFreeBoxOnAFreeTile) {
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(3);
    for (auto [name, value] :
         {std::pair{"rewardKey", mox::MoxASObject::objectWithString("a")},
          {"rewardItems", mox::MoxASObject::objectWithString("1:10")},
          {"endTime",
           mox::MoxASObject::objectWithInt(static_cast<int>(GameData::getInstance()->secondNow()) + 1000)}}) {
        value->setMemberName(name);
        node->getChildren()->addObject(value);
    }
    engine::Array* letters = engine::Array::create();
    letters->addObject(Reward::generateByAmf(node));
    GameData::getInstance()->setRewardList(letters);
    movers()->refreshRewardList();
    host_->mySteryBox->nextOpenBoxTime1 = static_cast<int>(GameData::getInstance()->secondNow()) - 1;
    stepFrames(1);
    MoveAbleSprite* box = movers()->getSteryBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(figures(MoveAbleSprite::kReward).size(), 1u);
    MoveAbleSprite* gift = figures(MoveAbleSprite::kReward).front();
    centreOn(gift->getTileX(), gift->getTileY());
    const engine::Image giftShot = shoot("movers-figures.png");
    EXPECT_TRUE(engine::test::colorNear(at(giftShot, onFigure(gift, 0.25f, 0.3f)), 0xEC407AFF, 24));
    // The box stands on the first free tile, wherever the farm's buildings leave one.
    centreOn(box->getTileX(), box->getTileY());
    const engine::Image boxShot = shoot("movers-figures-box.png");
    EXPECT_TRUE(engine::test::colorNear(at(boxShot, onFigure(box, 0.25f, 0.3f)), 0xFFCA28FF, 24));
}

// The rich farm's load came home long ago: the cart shows its "wait" clip (#4fc3f7) beside the board.
TEST_F(MoversScreenshotTest, TheLoadedCartWaitsBesideTheOrderBoard) {
    MoveAbleSprite* cart = movers()->getCarSp();
    ASSERT_NE(cart, nullptr);
    centreOn(cart->getTileX(), cart->getTileY());
    const engine::Image shot = shoot("movers-cart.png");
    EXPECT_TRUE(engine::test::colorNear(at(shot, onFigure(cart, 0.5f, 0.1f)), 0x4FC3F7FF, 16));
}

TEST_F(MoversScreenshotTest, TheThreeWindowsShowTheirPanelsAtTheScreensCentre) {
    struct Case {
        const char* file;
        std::function<engine::Layer*()> open;
        engine::Point inner;  // a point of the inner panel, from the panel's corner
    };
    const Case cases[] = {
        {"movers-star.png",
         [&]() -> engine::Layer* {
             windowsManager_->showBuildStarInfoWindow(layerOf(kFeedMill));
             StarInfoWindow* window = shownWindow<StarInfoWindow>();
             return window ? window->getPanel() : nullptr;
         },
         {22, 200}},
        {"movers-repair.png",
         [&]() -> engine::Layer* {
             windowsManager_->showNeedReapireWindow(layerOf(kBrokenFlag));
             BuildNeedRepairWindow* window = shownWindow<BuildNeedRepairWindow>();
             return window ? window->getPanel() : nullptr;
         },
         {40, 150}},
        {"movers-mystery-box.png",
         [&]() -> engine::Layer* {
             windowsManager_->showOpenMySteryWindow(MysteryBox::kOwnFarmBox, 60, 53);
             OpenMySteryWindow* window = shownWindow<OpenMySteryWindow>();
             return window ? window->getPanel() : nullptr;
         },
         {30, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WindowManager::getInstance()->removeAllWindow();
        engine::Layer* panel = c.open();
        ASSERT_NE(panel, nullptr);
        const engine::Image shot = shootWindow(c.file);
        const engine::Point inner = panel->convertToWorldSpace(c.inner);
        EXPECT_TRUE(engine::test::colorNear(at(shot, inner), 0xFFF8E1FF, 24));
        // The panel is centred on the screen.
        const engine::Point middle = panel->convertToWorldSpace(engine::Point(250, 0));
        EXPECT_NEAR(middle.x, static_cast<float>(shot.getWidth()) / 2, 2);
    }
}

}  // namespace
