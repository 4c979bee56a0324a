// An offscreen screenshot (960 x 640) of the achievements window over the rich farm, saved as
// build/<preset>/achievements.png and checked at chosen points: the take button of the first row,
// its first medal and its empty third place, the empty bar of a row not begun.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "views/social/AchievementCell.h"
#include "views/social/AchievementWindow.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kTakeButton = 0x66BB6AFF;
constexpr std::uint32_t kFirstMedal = 0xA1887FFF;
constexpr std::uint32_t kEmptyPlace = 0xD7CCC8FF;
constexpr std::uint32_t kBar = 0x9CCC65FF;

class AchievementScreenshotTest : public world_test::ScreenshotFixture<economy_test::FarmWindowsFixture> {
protected:
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
};

TEST_F(AchievementScreenshotTest, TheAchievementsWindow) {
    if (!attached_)
        return;
    loadFarm("rich");
    centreOn(66, 60);
    manager()->showAchieveWindow();
    AchievementWindow* window = shown<AchievementWindow>();
    ASSERT_NE(window, nullptr);
    stepSeconds(0.6);
    engine::Image shot = shoot("achievements.png");

    // Rows 1 to 3 on screen: the list went to its bottom end for the claimable first row.
    auto* first = dynamic_cast<AchievementCell*>(window->getTable()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(colorNear(at(shot, pointOf(first->getTakeButton(), 0.1f, 0.5f)), kTakeButton, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(first->getMedal(1), 0.25f, 0.5f)), kFirstMedal, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(first->getMedalPlace(3), 0.5f, 0.7f)), kEmptyPlace, 16));
    auto* third = dynamic_cast<AchievementCell*>(window->getTable()->cellAtIndex(2));
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(third->getProgressGroup()->isVisible());
    // Nothing of "2" yet: an empty bar over its ground.
    EXPECT_FALSE(colorNear(at(shot, pointOf(third->getBar(), 0.5f, 0.5f)), kBar, 16));
}

}  // namespace
