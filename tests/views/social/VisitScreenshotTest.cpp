// Offscreen screenshots (960 x 640) of the visit HUD and the player detail window, saved under
// build/<preset>/ and checked at chosen points: on friend-b's farm its head picture, the lit arrow to
// friend-a and the greyed like (liked before); on stranger-d's farm the lit like and the greyed arrows;
// the detail window's level badge and name plate over the farm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/SampleContent.h"
#include "tests/views/social/FriendsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/VisitViewTypes.h"
#include "views/social/PlayerDetailDialog.h"
#include "views/social/VisitHomeMenuLayer.h"

namespace {

using engine::test::colorNear;
using namespace visit_view;

// The recipes' fill colours.
constexpr std::uint32_t kArrow = 0x8D6E63FF;
constexpr std::uint32_t kLike = 0xEC407AFF;
constexpr std::uint32_t kHeadOfImage3 = 0xBBDEFBFF;
constexpr std::uint32_t kLevelBadge = 0xFFB300FF;
constexpr std::uint32_t kNamePlate = 0xFFE0B2FF;
constexpr int kTolerance = 24;

class VisitScreenshotTest : public world_test::ScreenshotFixture<friends_test::FriendsFixture> {
protected:
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
    // A disabled button draws in grey: its channels nearly alike.
    static ::testing::AssertionResult grey(std::uint32_t pixel) {
        const int r = (pixel >> 24) & 0xFF, g = (pixel >> 16) & 0xFF, b = (pixel >> 8) & 0xFF;
        if (std::abs(r - g) <= 6 && std::abs(g - b) <= 6)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << std::hex << "0x" << pixel << " is not grey";
    }
    VisitHomeMenuLayer* hud() const { return home_->getVisitLayer(); }
    void visit(const std::string& name) {
        GameData::getInstance()->setVisitedPlayer(
            mox::Player::generateByAmf(testsupport::sampleRecord(name), mox::Player::create()));
        engine::NotificationCenter::getInstance()->postNotification("VISIT_OTHER_CITY_SUCC");
        stepSeconds(0.5);
    }
    std::uint32_t colourOf(const engine::Image& shot, int tag, float fx, float fy) const {
        return at(shot, pointOf(hud()->getButton(tag), fx, fy));
    }
};

TEST_F(VisitScreenshotTest, TheVisitHudOnAFriendsFarmAndOnAStrangersFarm) {
    if (!attached_)
        return;
    visit("friend-b");
    engine::Image shot = shoot("visit-hud.png");
    ASSERT_TRUE(hud()->getHead()->isVisible());
    EXPECT_TRUE(colorNear(at(shot, pointOf(hud()->getHead(), 0.5f, 0.2f)), kHeadOfImage3, kTolerance));
    EXPECT_TRUE(colorNear(colourOf(shot, kPreviousButton, 0.2f, 0.2f), kArrow, kTolerance));
    EXPECT_TRUE(grey(colourOf(shot, kLikeButton, 0.5f, 0.2f)));

    visit("stranger-d");
    shot = shoot("visit-hud-stranger.png");
    EXPECT_TRUE(colorNear(colourOf(shot, kLikeButton, 0.5f, 0.2f), kLike, kTolerance));
    EXPECT_TRUE(grey(colourOf(shot, kPreviousButton, 0.2f, 0.2f)));
}

TEST_F(VisitScreenshotTest, ThePlayerDetailWindow) {
    if (!attached_)
        return;
    WindowManager::getInstance()->showPlayerDetailWindow(rich_->name);
    stepSeconds(0.6);
    PlayerDetailDialog* dialog = nullptr;
    for (engine::Node* child : windowLayer_->getChildren())
        dialog = dialog ? dialog : dynamic_cast<PlayerDetailDialog*>(child);
    ASSERT_NE(dialog, nullptr);
    engine::Image shot = shoot("player-detail.png");
    engine::Node* panel = dialog->getPanel();
    // The badge at (0, 214) of 84 x 84 and the plate at (35, 232) of 300 x 56, in the panel.
    EXPECT_TRUE(colorNear(at(shot, panel->convertToWorldSpace({20, 240})), kLevelBadge, kTolerance));
    EXPECT_TRUE(colorNear(at(shot, panel->convertToWorldSpace({320, 240})), kNamePlate, kTolerance));
}

}  // namespace
