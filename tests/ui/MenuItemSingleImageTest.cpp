/*
 * Checks a one-picture button that scales while pressed, reports press and release, and can ask
 * for a second tap before it activates. In that mode the first tap only arms the button, shows a
 * tip and starts a pulsing scale; a second tap within five seconds activates it, and a later one
 * arms it anew. The tests drive this with taps and stepped time, and count activations through the
 * callback set up in the fixture.
 */
#include "ui/MenuItemSingleImage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/CustomerSprite.h"

namespace {

class MenuItemSingleImageTest : public ui::test::UiFixture {
protected:
    // Puts a 50 x 50 button at (300, 300) in a menu at the origin, so touches use the same
    // coordinates. The callback counts into the fixture's own field.
    void SetUp() override {
        UiFixture::SetUp();
        writeArt("ui/dialog/003005.png", 50, 50);
        item = MenuItemSingleImage::create("ui/dialog/003005.png", [this](engine::Ref*) { ++activations; });
        ASSERT_NE(item, nullptr);
        item->setPosition(300, 300);
        engine::Menu* menu = engine::Menu::createWithItems({item});
        menu->setPosition(0, 0);
        scene()->addChild(menu);
    }
    void tapItem() { tap({300, 300}); }

    MenuItemSingleImage* item = nullptr;
    int activations = 0;
};

TEST_F(MenuItemSingleImageTest, PressAndReleaseAreReportedAndScale) {
    // Collects the reports in order, which pins down both the values, 1 for the press and 2 for
    // the release, and that a tap sends each just once.
    std::vector<std::pair<MenuItemSingleImage*, int>> statuses;
    item->setMenuItemStatusChangeSelector(
        [&](MenuItemSingleImage* sender, int status) { statuses.emplace_back(sender, status); });
    touchBegan({300, 300});
    stepFrames(4);
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    touchEnded({300, 300});
    EXPECT_EQ(statuses, (std::vector<std::pair<MenuItemSingleImage*, int>>{{item, 1}, {item, 2}}));
    EXPECT_EQ(activations, 1);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(MenuItemSingleImageTest, TapTwiceArmsForFiveSeconds) {
    item->setNeedSecondConfirm(true);
    ASSERT_TRUE(item->needSecondConfirm());

    tapItem();
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(item->isInsecondConfirm());
    EXPECT_EQ(tips(), std::vector<std::string>{MenuItemSingleImage::kSecondConfirmTipFallback});
    EXPECT_EQ(queuedSounds(), std::vector<std::string>{MenuItemSingleImage::kTapSound});
    stepFrames(9);  // the pulse runs
    EXPECT_NE(item->getScale(), 1.0f);

    // Two seconds is inside the arming time, so this tap confirms. It must also end the pulse,
    // whatever scale that had reached, and disarm the button.
    stepSeconds(2);
    tapItem();
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(item->isInsecondConfirm());
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);

    // Armed again, but the second tap comes after the five seconds: it only arms once more.
    tapItem();
    EXPECT_TRUE(item->isInsecondConfirm());
    // Six seconds pass the limit without a tap.
    stepSeconds(6);
    EXPECT_FALSE(item->isInsecondConfirm());
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);  // the pulse stopped when the arming ran out
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    // Coming too late, this tap counts as a first one: the activation count stays at 1.
    tapItem();
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(item->isInsecondConfirm());
    // One tip for each of the three arming taps; the confirming tap adds none.
    EXPECT_EQ(tips().size(), 3u);
}

TEST_F(MenuItemSingleImageTest, ArmingRunsOutEvenWhileTheTimerIsPaused) {
    item->setNeedSecondConfirm(true);
    item->setShowTip(false);
    tapItem();
    EXPECT_TRUE(tips().empty());
    // Pausing holds back the item's own scheduled callbacks and actions, so the end of the arming
    // cannot hang on them alone. The state must read as expired while the item is still paused,
    // and the first activation after resuming must not pass for a confirmation.
    item->pauseSchedulerAndActions();  // e.g. the window left the scene
    stepSeconds(6);
    EXPECT_FALSE(item->isInsecondConfirm());
    item->resumeSchedulerAndActions();
    item->activate();
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuItemSingleImageTest, DisablingGreysAndEnablingRestoresTheStandardShader) {
    auto* picture = static_cast<CustomerSprite*>(item->getNormalImage());
    // Kept so that the shader after re-enabling can be compared with the very one the picture
    // started with.
    engine::GLProgram* standard = picture->getShaderProgram();
    item->setEnabled(false);
    EXPECT_TRUE(picture->isGray());
    EXPECT_NE(picture->getShaderProgram(), standard);
    tapItem();
    EXPECT_EQ(activations, 0);
    item->setEnabled(true);
    EXPECT_FALSE(picture->isGray());
    EXPECT_EQ(picture->getShaderProgram(), standard);
    tapItem();
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuItemSingleImageTest, MissingOrEmptyImageGivesAnEmptyButton) {
    MenuItemSingleImage* empty = MenuItemSingleImage::create("");
    MenuItemSingleImage* missing = MenuItemSingleImage::create("ui/none.png");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(missing, nullptr);
    // Even without a file the normal picture is a CustomerSprite, so code that casts it, as the
    // greying test above does, also works for such a button.
    EXPECT_NE(dynamic_cast<CustomerSprite*>(missing->getNormalImage()), nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
}

}  // namespace
