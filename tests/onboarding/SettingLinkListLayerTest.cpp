// The link lists of the "more" tab and the about window: ten placeholder rows, stripes on odd rows,
// the version, and a tap on a row's button (only there) opening its page in a page window.
#include "onboarding/SettingLinkListLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LabelTTF.h"
#include "onboarding/AboutView.h"
#include "onboarding/SettingMoreCell.h"
#include "onboarding/SettingMoreView.h"
#include "onboarding/WebViewWindow.h"
#include "tests/onboarding/SettingsFixture.h"
#include "ui/MenuItemImageLabelFnt.h"

namespace {

using settings_test::SettingsFixture;

class SettingLinkListLayerTest : public SettingsFixture {
protected:
    static SettingMoreCell* row(SettingLinkListLayer* list, int n) {
        return dynamic_cast<SettingMoreCell*>(list->getTable()->cellAtIndex(static_cast<unsigned>(n)));
    }
    // The lowest row on screen (the table fills bottom up and opens on its top).
    static int lowestShown(SettingLinkListLayer* list) {
        for (int n = 0; n < SettingLinkListLayer::kRowCount; ++n) {
            if (row(list, n))
                return n;
        }
        return -1;
    }
};

TEST_F(SettingLinkListLayerTest, TheAboutWindowShowsTheVersionAndTenRowsStripedOnOddRows) {
    AboutView* about = openWindow<AboutView>();
    EXPECT_EQ(about->numberOfCellsInTableView(about->getTable()), 10u);
    bool versionShown = false;
    for (engine::Node* child : about->getContent()->getChildren()) {
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
            versionShown |= label->getString() == AboutView::kClientVersion;
    }
    EXPECT_TRUE(versionShown);
    for (int n = 0; n < SettingLinkListLayer::kRowCount; ++n) {
        if (SettingMoreCell* cell = row(about, n)) {
            ASSERT_NE(cell->getStripe(), nullptr);
            EXPECT_EQ(cell->getStripe()->isVisible(), n % 2 == 1) << n;
            EXPECT_EQ(cell->getDesc()->getString(), "test description " + std::to_string(n + 1));
        }
    }
    EXPECT_NE(row(about, 9), nullptr);  // the top row is shown first
    tapOn(button(about->getContent(), AboutView::kCloseTag));
    EXPECT_EQ(shown<AboutView>(), nullptr);
}

TEST_F(SettingLinkListLayerTest, OnlyATapOnARowsButtonOpensItsPage) {
    AboutView* about = openWindow<AboutView>();
    const int n = lowestShown(about) + 1;  // a row wholly on screen
    SettingMoreCell* cell = row(about, n);
    ASSERT_NE(cell, nullptr);
    // Beside the button: nothing.
    tap(cell->convertToWorldSpace({60, 47}));
    stepFrames(1);
    EXPECT_EQ(shown<WebViewWindow>(), nullptr);
    EXPECT_TRUE(java_.callsOf("showWebUrl").empty());
    // On it: the row's page, above the list.
    tapOn(cell->getButton());
    WebViewWindow* page = shown<WebViewWindow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTouchPriority(), about->getTouchPriority() - SettingLinkListLayer::kPagePriorityStep);
    ASSERT_EQ(java_.callsOf("showWebUrl").size(), 1u);
    EXPECT_EQ(java_.callsOf("showWebUrl")[0].text, "http://127.0.0.1/");
}

TEST_F(SettingLinkListLayerTest, TheMoreTabHoldsTheSameList) {
    SettingMoreView* more = SettingMoreView::create(manager()->getCurWindowPriority());
    windowLayer_->addChild(more);
    stepFrames(1);
    EXPECT_EQ(more->getContentSize().width, SettingMoreView::kContentSize.width);
    EXPECT_EQ(more->numberOfCellsInTableView(more->getTable()), 10u);
    EXPECT_NE(row(more, 9), nullptr);
}

}  // namespace
