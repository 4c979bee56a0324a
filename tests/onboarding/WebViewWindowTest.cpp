// The page windows over the platform's web view: the terms, privacy and help pages where the windows
// place them, the hidden e-mail options of the help window, and every way out closing web view 0.
#include "onboarding/WebViewWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "onboarding/HelperAndSupportView.h"
#include "onboarding/SettingsShell.h"
#include "platform/MoxWebview.h"
#include "state/GameData.h"
#include "tests/onboarding/SettingsFixture.h"
#include "world/LabelText.h"

namespace {

using settings_test::SettingsFixture;

class WebViewWindowTest : public SettingsFixture {
protected:
    // The web view's rectangle in screen pixels for a design rectangle.
    static MoxWebview::PixelRect pixels(float x, float y, float width, float height) {
        return MoxWebview::toScreen(x, y, width, height, MoxWebview::ScreenGeometry::current());
    }
    // The large windows' content lies centred on the 960 x 640 screen.
    static engine::Point contentCorner() {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        return {(screen.width - settings_shell::kLarge.content.width) / 2,
                (screen.height - settings_shell::kLarge.content.height) / 2};
    }
    std::vector<javaside::RecordingJavaHelper::Call> shownPages() const {
        return java_.callsOf("showWebUrl");
    }
    std::vector<javaside::RecordingJavaHelper::Call> closedPages() const { return java_.callsOf("closeWeb"); }
    static MoxWebview::PixelRect rectOf(const javaside::RecordingJavaHelper::Call& call) {
        return {call.x, call.y, call.width, call.height};
    }
};

TEST_F(WebViewWindowTest, APageWindowShowsItsTitleAndPageAndClosesTheWebView) {
    WebViewWindow* window = openWindow<WebViewWindow>();
    EXPECT_EQ(labelText(settings_shell::title(window->getContent())), "title");
    window->showWebView("Terms", "http://pages.test/en/terms.html");
    EXPECT_EQ(labelText(settings_shell::title(window->getContent())), "Terms");
    ASSERT_EQ(shownPages().size(), 1u);
    EXPECT_EQ(shownPages()[0].text, "http://pages.test/en/terms.html");
    EXPECT_EQ(shownPages()[0].code, 0);
    const engine::Point corner = contentCorner();
    EXPECT_EQ(rectOf(shownPages()[0]), pixels(corner.x + 25, corner.y + 40, 580, 380));
    EXPECT_TRUE(MoxWebview::getInstance()->isVisible());

    tapOn(button(window->getContent(), WebViewWindow::kCloseTag));
    EXPECT_EQ(shown<WebViewWindow>(), nullptr);
    ASSERT_EQ(closedPages().size(), 1u);
    EXPECT_EQ(closedPages()[0].code, 0);
    EXPECT_FALSE(MoxWebview::getInstance()->isVisible());
}

TEST_F(WebViewWindowTest, TheHelpWindowShowsTheHelpPageAndATapElsewhereChangesNothing) {
    GameData::getInstance()->helpUrl = "http://pages.test/en/help.html";
    HelperAndSupportView* window = openWindow<HelperAndSupportView>();
    ASSERT_EQ(shownPages().size(), 1u);
    EXPECT_EQ(shownPages()[0].text, "http://pages.test/en/help.html");
    const engine::Point corner = contentCorner();
    EXPECT_EQ(rectOf(shownPages()[0]), pixels(corner.x + 20, corner.y + 50, 580, 370));
    // The forum and e-mail buttons are hidden.
    for (int tag : {HelperAndSupportView::kForumTag, HelperAndSupportView::kEmailTag}) {
        ASSERT_NE(button(window->getContent(), tag), nullptr) << tag;
        EXPECT_FALSE(button(window->getContent(), tag)->isVisible()) << tag;
    }
    tap(middleOf(window->getContent()));
    stepFrames(1);
    EXPECT_NE(shown<HelperAndSupportView>(), nullptr);
    EXPECT_EQ(shownPages().size(), 1u);
    EXPECT_TRUE(closedPages().empty());
    EXPECT_TRUE(MoxWebview::getInstance()->isVisible());

    tapOn(button(window->getContent(), HelperAndSupportView::kCloseTag));
    EXPECT_EQ(shown<HelperAndSupportView>(), nullptr);
    EXPECT_EQ(closedPages().size(), 1u);
}

// The e-mail options cannot be reached (their button is hidden); they only mark the web view.
TEST_F(WebViewWindowTest, TheEmailOptionsMarkTheWebViewHiddenUntilTheNextTouch) {
    HelperAndSupportView* window = openWindow<HelperAndSupportView>();
    window->showEmailOptLayer();
    ASSERT_NE(window->getEmailOptLayer(), nullptr);
    EXPECT_EQ(window->getEmailOptLayer()->getChildByTag(HelperAndSupportView::kMenuTag)->getChildrenCount(),
              static_cast<std::size_t>(HelperAndSupportView::kProblemCount));
    EXPECT_FALSE(MoxWebview::getInstance()->isVisible());
    EXPECT_TRUE(closedPages().empty());  // the native view itself stays
    tap(middleOf(window->getContent()));
    stepFrames(1);
    EXPECT_EQ(window->getEmailOptLayer(), nullptr);
    EXPECT_TRUE(MoxWebview::getInstance()->isVisible());
}

}  // namespace
