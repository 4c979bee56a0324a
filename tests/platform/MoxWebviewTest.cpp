#include "platform/MoxWebview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "javaside/RecordingJavaHelper.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using Geometry = MoxWebview::ScreenGeometry;
using Rect = MoxWebview::PixelRect;

TEST(MoxWebviewTest, DesignRectanglesBecomeScreenPixelsFromTheTopLeft) {
    const struct {
        Geometry screen;
        Rect expected;
    } cases[] = {
        // The frame relatively wider than the design: bars at the sides.
        {{120, 0, 1200, 640, 960, 640, 1, 1}, {220, 490, 200, 100}},
        // Relatively taller: bars above and below.
        {{0, 40, 960, 720, 960, 640, 1, 1}, {100, 530, 200, 100}},
        // Fractional viewport origins count whole pixels.
        {{120.7f, 0.2f, 1200, 640, 960, 640, 1, 1}, {220, 490, 200, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoxWebview::toScreen(100, 50, 200, 100, c.screen), c.expected);
}

// With the viewport filling the frame both ways reduce, up to truncation, to left = x * sx and
// top = frame height - (y + height) * sy.
TEST(MoxWebviewTest, AFullFrameViewportScalesInBothBranches) {
    const Geometry screens[] = {
        {0, 0, 1600, 960, 960, 640, 1600.0f / 960, 1.5f},  // wider: the first branch
        {0, 0, 960, 800, 960, 640, 1, 1.25f},              // taller: the second
        {0, 0, 1440, 960, 960, 640, 1.5f, 1.5f},           // the same shape
    };
    const float x = 101, y = 37, width = 250, height = 133;
    for (const Geometry& screen : screens) {
        Rect rect = MoxWebview::toScreen(x, y, width, height, screen);
        EXPECT_NEAR(rect.x, x * screen.scaleX, 1);
        EXPECT_NEAR(rect.y, screen.frameHeight - (y + height) * screen.scaleY, 1);
        EXPECT_EQ(rect.width, static_cast<int>(width * screen.scaleX));
        EXPECT_EQ(rect.height, static_cast<int>(height * screen.scaleY));
    }
}

class MoxWebviewViewTest : public engine::test::HeadlessRuntime {
protected:
    void TearDown() override {
        MoxWebview::Destory();
        HeadlessRuntime::TearDown();
    }
    MoxWebview* web() { return MoxWebview::getInstance(); }
    javaside::RecordingJavaHelper java_;
};

TEST_F(MoxWebviewViewTest, ShowingUpdatingAndClosingReachTheJavaSideAndTheFlag) {
    engine::Director::getInstance()->setFrameSize({1920, 1280});  // twice the design
    web()->showWebView("https://example.test/terms", 100, 50, 200, 100, 2);
    EXPECT_TRUE(web()->isVisible());
    web()->updateURL("https://example.test/privacy", 2);
    web()->setVisible(false);  // the flag alone
    web()->setVisible(true);
    web()->setScrollEabled(false);
    ASSERT_EQ(java_.calls().size(), 2u);
    const auto& shown = java_.calls()[0];
    EXPECT_EQ(shown.method, "showWebUrl");
    EXPECT_EQ(shown.text, "https://example.test/terms");
    EXPECT_EQ(shown.code, 2);
    EXPECT_EQ(shown.x, 200);
    EXPECT_EQ(shown.y, 1280 - 200 - 100);
    EXPECT_EQ(shown.width, 400);
    EXPECT_EQ(shown.height, 200);
    EXPECT_EQ(java_.calls()[1].method, "updateWebUrl");
    EXPECT_EQ(java_.calls()[1].text, "https://example.test/privacy");
}

TEST_F(MoxWebviewViewTest, RemovingAViewNeverShownClearsTheFlagAndClosesTheTag) {
    web()->setVisible(true);
    web()->removeWebView(3);
    EXPECT_FALSE(web()->isVisible());
    ASSERT_EQ(java_.callsOf("closeWeb").size(), 1u);
    EXPECT_EQ(java_.callsOf("closeWeb")[0].code, 3);
}

}  // namespace
