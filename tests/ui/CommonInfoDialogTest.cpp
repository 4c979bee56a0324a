/*
 * Opens message dialogs in the fixture's dialog layer and checks their buttons, text layout, touch
 * order and effects on the app. The style chooses which of three buttons are visible and what they
 * say; pressing one closes the dialog and reports an answer when a callback was given. Opening a
 * dialog also closes the web view, and the button restores its flag. Calls to the platform side
 * are read from the fixture's record, which is cleared where earlier calls would disturb a count.
 */
#include "ui/CommonInfoDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/MenuItemImageLabelFnt.h"

namespace {

class CommonInfoDialogTest : public WindowsFixture {
protected:
    // Without an answers vector the dialog gets a null callback and must still close on a press.
    // The vector is captured by pointer, so it has to outlive the dialog.
    CommonInfoDialog* open(const std::string& text, int style, std::vector<int>* answers = nullptr) {
        CommonInfoDialog* dialog = CommonInfoDialog::create(DialogManager::kMessagePriority);
        dialog->initDialog(
            "", text,
            answers ? CommonInfoDialog::Answer([answers](int b) { answers->push_back(b); }) : nullptr, style);
        dialogs_->addChild(dialog);
        return dialog;
    }
    // The unchecked cast relies on each button being a MenuItemImageLabelFnt.
    static std::string buttonText(engine::MenuItem* item) {
        return static_cast<MenuItemImageLabelFnt*>(item)->getLabel()->getString();
    }
    // Hidden buttons exist as well, so visibility is what tells the styles apart. Tags are
    // gathered in rising order to compare directly with the table.
    static std::vector<int> visibleTags(CommonInfoDialog* dialog) {
        std::vector<int> tags;
        for (int tag : {1, 2, 3}) {
            if (dialog->getButton(tag)->isVisible())
                tags.push_back(tag);
        }
        return tags;
    }
};

TEST_F(CommonInfoDialogTest, StylesChooseTheButtonsAndWhatTheyReport) {
    // Styles 1 and 3 show the single button 2; styles 2, 4 and 5 show the pair 1 and 3. The two
    // texts belong to buttons 1 and 3 and are checked even where those are hidden.
    const struct {
        int style;
        std::vector<int> visible;
        const char* first;
        const char* cancel;
    } cases[] = {
        {1, {2}, "OK", "Cancel"},  {2, {1, 3}, "OK", "Cancel"},    {3, {2}, "OK", "Cancel"},
        {4, {1, 3}, "OK", "Back"}, {5, {1, 3}, "Retry", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CommonInfoDialog* dialog = open("text", c.style);
        EXPECT_EQ(visibleTags(dialog), c.visible);
        EXPECT_EQ(buttonText(dialog->getButton(1)), c.first);
        EXPECT_EQ(buttonText(dialog->getButton(3)), c.cancel);
        dialog->removeFromParent();
    }
    std::vector<int> answers;
    CommonInfoDialog* retry = open("text", 5, &answers);
    // The answer is not the tag: button 1 reports 1, but button 3 reports 0, hence {1, 0}. Both
    // dialogs also close themselves, which leaves the dialog layer empty.
    retry->menuCallback(retry->getButton(1));
    CommonInfoDialog* cancel = open("text", 5, &answers);
    cancel->menuCallback(cancel->getButton(3));
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_EQ(dialogs_->getChildrenCount(), 0u);
}

TEST_F(CommonInfoDialogTest, ShortTextIsCentredInItsBoxAndLongTextScrollsFromItsTop) {
    CommonInfoDialog* shortOne = open("one line", 1);
    engine::LabelTTF* label = shortOne->getTextLabel();
    EXPECT_EQ(label->getDimensions(), (engine::Size{350, 110}));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getPosition(), (engine::Point{45, 110}));

    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "line " + std::to_string(i) + "\n";
    CommonInfoDialog* longOne = open(longText, 1);
    engine::LabelTTF* text = longOne->getTextLabel();
    // The label sits in the scroll view's container, so the view is its grandparent.
    auto* scroll = dynamic_cast<engine::ScrollView*>(text->getParent()->getParent());
    ASSERT_NE(scroll, nullptr);
    const float height = text->getContentSize().height;
    EXPECT_GT(height, 110);
    EXPECT_EQ(scroll->getViewSize(), (engine::Size{350, 110}));
    // The offset is negative by the part that does not fit: a text 230 high gives 110 - 230 =
    // -120, which brings its top level with the top of the view.
    EXPECT_EQ(scroll->getContentOffset(), (engine::Point{0, 110 - height}));
    // A lower number is served first, so the scroll view gets a drag before the dialog can swallow
    // it.
    EXPECT_EQ(scroll->getTouchPriority(), DialogManager::kMessagePriority - 500);
    EXPECT_EQ(scroll->getZOrder(), 100);
}

// A message closes the page shown under web view 0; its button gives the holder back its flag,
// although the page stays closed.
TEST_F(CommonInfoDialogTest, OpeningClosesTheWebViewAndTheButtonRestoresItsFlag) {
    MoxWebview* web = MoxWebview::getInstance();
    web->showWebView("https://example.test/news", 0, 0, 300, 200, 0);
    // Drops the record of showing the page, so only the dialog's own calls are counted below.
    java_.clear();
    CommonInfoDialog* dialog = open("text", 1);
    EXPECT_FALSE(web->isVisible());
    ASSERT_EQ(java_.callsOf("closeWeb").size(), 1u);
    EXPECT_EQ(java_.callsOf("closeWeb")[0].code, 0);
    dialog->btnPress(1);
    EXPECT_TRUE(web->isVisible());
    // Only the flag comes back; no call shows the page again.
    EXPECT_TRUE(java_.callsOf("showWebUrl").empty());

    // Without a page the flag stays down after the button.
    web->setVisible(false);
    open("text", 1)->btnPress(1);
    EXPECT_FALSE(web->isVisible());
}

TEST_F(CommonInfoDialogTest, ClosingFormEndsTheAppAfterItClosed) {
    DialogManager::getInstance()->showCommonCloseMessage("bye");
    // The manager creates this dialog itself, so the test picks it up as the only child of the
    // dialog layer.
    auto* dialog = static_cast<CommonInfoDialog*>(dialogs_->getChildren()[0]);
    dialog->btnPress(1);
    EXPECT_EQ(dialogs_->getChildrenCount(), 0u);
    EXPECT_EQ(java_.callsOf("exitCurGame").size(), 1u);
}

TEST_F(CommonInfoDialogTest, ButtonsTakeTouchesBeforeTheDialog) {
    CommonInfoDialog* dialog = open("text", 1);
    auto* menu = dynamic_cast<engine::Layer*>(dialog->getButton(2)->getParent());
    ASSERT_NE(menu, nullptr);
    // The menu is 128 ahead of the dialog; otherwise the dialog would take the touch first.
    EXPECT_EQ(menu->getTouchPriority(), DialogManager::kMessagePriority - 128);
    EXPECT_EQ(dialog->getButton(2)->getPosition(), (engine::Point{150, 50}));
}

}  // namespace
