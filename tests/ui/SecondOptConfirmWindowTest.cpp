/*
 * Opens the confirmation window through the window manager and checks its button handling and its
 * layout. Buttons are pressed by passing them straight to the window's menu callback, so no touch
 * dispatch is involved. The fixture's window layer shows whether a window is still open.
 */
#include "ui/SecondOptConfirmWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/ViewCreateHelper.h"

namespace {

class SecondOptConfirmWindowTest : public WindowsFixture {
protected:
    SecondOptConfirmWindow* open(WindowManager::Callback callback) {
        WindowManager::getInstance()->showSecondOptWindow("Title", "Message", std::move(callback));
        // The manager's call hands back no window here, so the newest child of the window layer is
        // taken. The cast is unchecked and holds while the new window is added last.
        return static_cast<SecondOptConfirmWindow*>(windows_->getChildren().back());
    }
    static engine::Node* button(SecondOptConfirmWindow* window, int tag) {
        return window->getMenu()->getChildByTag(tag);
    }
};

TEST_F(SecondOptConfirmWindowTest, ButtonsReportTheirTagAndClose) {
    std::vector<int> pressed;
    SecondOptConfirmWindow* window = open([&](int tag) { pressed.push_back(tag); });
    window->menuCallback(button(window, SecondOptConfirmWindow::kCloseTag));
    EXPECT_EQ(window->getParent(), nullptr);
    window = open([&](int tag) { pressed.push_back(tag); });
    window->menuCallback(button(window, SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);

    // With no callback given, confirming must still close the window.
    window = open(nullptr);
    window->menuCallback(button(window, SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
}

TEST_F(SecondOptConfirmWindowTest, LayoutOfTheDialog) {
    SecondOptConfirmWindow* window = open(nullptr);
    engine::Node* dialog = window->getDialogLayer();
    EXPECT_EQ(dialog->getContentSize(), (engine::Size{500, 400}));
    // (960 - 500) / 2 = 230 and (640 - 400) / 2 = 120.
    EXPECT_EQ(dialog->getPosition(), (engine::Point{230, 120}));  // centred on 960 x 640
    EXPECT_EQ(window->getMenu()->getTouchPriority(), window->getTouchPriority() - 128);
    EXPECT_EQ(window->getMenu()->getTag(), ViewCreateHelper::kMenuTag);
    EXPECT_EQ(button(window, 0)->getPosition(), (engine::Point{402, 243}));
    EXPECT_EQ(button(window, 1)->getPosition(), (engine::Point{150, 50}));
    auto* message =
        static_cast<engine::LabelTTF*>(dialog->getChildByTag(SecondOptConfirmWindow::kMessageTag));
    EXPECT_EQ(message->getPosition(), (engine::Point{80, 220}));
    // Anchor (0, 1) makes the position the text's top-left corner, so an 85-high box reaches from
    // y = 220 down to 135.
    EXPECT_EQ(message->getAnchorPoint(), (engine::Point{0, 1}));
    EXPECT_EQ(message->getColor(), (engine::Color3B{140, 60, 60}));

    // A long message wraps inside its 300 x 85 box.
    window->initWithTileAndMessage("T", std::string(200, 'w'), nullptr);
    EXPECT_EQ(message->getContentSize(), (engine::Size{300, 85}));
}

}  // namespace
