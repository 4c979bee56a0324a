// The settings window opened from the home screen's button: the news tab's web view where the
// window places it, the settings tab in its place, and the close button with the tutorial.
#include "onboarding/SystemSettingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "onboarding/SettingMoreView.h"
#include "onboarding/SettingView.h"
#include "platform/MoxWebview.h"
#include "state/GameData.h"
#include "tests/onboarding/SettingsFixture.h"
#include "ui/HomeViewTypes.h"
#include "ui/MenuItemImageLabel.h"

namespace {

using settings_test::SettingsFixture;

// Drives the settings window through simulated taps and direct calls, then checks it by the web
// view requests that reach the recording Java helper. The news address is stored before any window
// opens, since the first test expects the page request to carry it. shownPages and closedPages
// read the same call log, which keeps growing within a test, so the tests compare counts.
class SystemSettingViewTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        GameData::getInstance()->newsUrl = "http://pages.test/en/news.html";
    }
    // The home screen's settings button, as a player taps it.
    SystemSettingView* openFromHud() {
        tap(hudButton(home_view::kSettingsButton));
        stepSeconds(1);  // the open animation
        return shown<SystemSettingView>();
    }
    std::vector<javaside::RecordingJavaHelper::Call> shownPages() const {
        return java_.callsOf("showWebUrl");
    }
    std::vector<javaside::RecordingJavaHelper::Call> closedPages() const { return java_.callsOf("closeWeb"); }
    void close(SystemSettingView* window) {
        tapOn(button(window->getContent(), SystemSettingView::kCloseTag));
    }
};

TEST_F(SystemSettingViewTest, TheHudOpensTheNewsTabWithItsPageOverTheWindow) {
    SystemSettingView* window = openFromHud();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getTabButton(SystemSettingView::kNewsTab)->isSelected());
    EXPECT_FALSE(window->getTabButton(SystemSettingView::kSettingTab)->isSelected());
    EXPECT_FALSE(window->getTabButton(SystemSettingView::kMoreTab)->isVisible());
    ASSERT_EQ(shownPages().size(), 1u);
    // Copied by value, because shownPages returns a temporary vector and a reference into it would
    // dangle after this line. The size check above has to stop the test first, or index 0 would
    // read past an empty vector.
    const javaside::RecordingJavaHelper::Call page = shownPages()[0];
    EXPECT_EQ(page.text, "http://pages.test/en/news.html");
    EXPECT_EQ(page.code, SystemSettingView::kWebViewTag);
    // 580 x 380 design points from (177, 85.5) on the 960 x 640 screen.
    const MoxWebview::PixelRect expected =
        MoxWebview::toScreen(177, 85.5f, 580, 380, MoxWebview::ScreenGeometry::current());
    // The extra parentheses keep the commas of the braced value from splitting the macro's
    // arguments.
    EXPECT_EQ((MoxWebview::PixelRect{page.x, page.y, page.width, page.height}), expected);
}

TEST_F(SystemSettingViewTest, TheOtherTabsCloseTheWebViewAndShowTheirList) {
    SystemSettingView* window = openFromHud();
    // Hands the tab button straight to the menu handler, so this step covers the handler's choice
    // of tab but not the hit test.
    window->menuCallback(window->getTabButton(SystemSettingView::kSettingTab));
    ASSERT_EQ(closedPages().size(), 1u);
    EXPECT_EQ(closedPages()[0].code, SystemSettingView::kWebViewTag);
    auto* list = dynamic_cast<SettingView*>(window->getTabContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTouchPriority(), window->getTouchPriority() - SystemSettingView::kContentPriorityStep);
    EXPECT_TRUE(window->getTabButton(SystemSettingView::kSettingTab)->isSelected());
    EXPECT_FALSE(window->getTabButton(SystemSettingView::kNewsTab)->isSelected());

    window->showTab(SystemSettingView::kMoreTab);
    EXPECT_NE(dynamic_cast<SettingMoreView*>(window->getTabContent()), nullptr);
    int lists = 0;  // the settings list was replaced, not covered
    // Each child that is a CustomerLayer adds 1, so a settings list left under the new one would
    // give 2.
    for (engine::Node* child : window->getContent()->getChildren())
        lists += dynamic_cast<CustomerLayer*>(child) != nullptr;
    EXPECT_EQ(lists, 1);

    window->showTab(SystemSettingView::kNewsTab);
    // Leaving the tab closed the web view, so coming back asks for the page again: 1 request from
    // opening plus 1 now.
    EXPECT_EQ(shownPages().size(), 2u);
    EXPECT_EQ(dynamic_cast<CustomerLayer*>(window->getTabContent()), nullptr);
}

TEST_F(SystemSettingViewTest, CloseClosesTheWebViewAndAdvancesOnlyARunningTutorial) {
    for (int subStage : {0, 701}) {
        SCOPED_TRACE(subStage);
        tutorial_->subStage = subStage;
        tutorial_->calls.clear();
        manager()->showSettingView(2);
        stepSeconds(1);
        SystemSettingView* window = shown<SystemSettingView>();
        ASSERT_NE(window, nullptr);
        // The Java log is not cleared between passes, so the count before the tap is the baseline
        // and the close may add just one call to it.
        const std::size_t closed = closedPages().size();
        close(window);  // the window goes inside its own handler
        EXPECT_EQ(shown<SystemSettingView>(), nullptr);
        EXPECT_EQ(closedPages().size(), closed + 1);
        // With subStage 0 the list must stay empty; with 701 it must hold a single "next".
        EXPECT_EQ(tutorial_->calls,
                  subStage > 0 ? std::vector<std::string>{"next"} : std::vector<std::string>{});
    }
}

}  // namespace
