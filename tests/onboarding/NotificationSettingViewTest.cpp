// The notification window on the rich farm against the loopback game server and its account engine:
// what a tap flips, what reaches the server and when, and the list's rows.
#include "onboarding/NotificationSettingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "onboarding/NotificationSettingViewCell.h"
#include "state/GameData.h"
#include "tests/onboarding/SettingsFixture.h"
#include "ui/CustomerSprite.h"

namespace {

using settings_test::SettingsFixture;

// Row n stands for bit n of the option set, and a set bit means the option is off: row 0 gives 1,
// row 7 gives 128, and the switch of an option turned off is grey.
class NotificationSettingViewTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Set before any window opens, so every bit found later comes from a tap in the test.
        host_->notifyOption = 0;  // every option on
    }
    NotificationSettingView* open() { return openWindow<NotificationSettingView>(); }
    NotificationSettingView* window() const { return shown<NotificationSettingView>(); }
    // Gives null for a row that is scrolled out of view, as the table has no cell for it then;
    // bring the row into view before tapping it.
    NotificationSettingViewCell* row(int n) const {
        return dynamic_cast<NotificationSettingViewCell*>(
            window()->getTable()->cellAtIndex(static_cast<unsigned>(n)));
    }
    // Scrolls the list to its lowest rows (row 0 at the bottom).
    void showBottom() {
        window()->getTable()->setContentOffset({0, 0});
        stepFrames(1);
    }
    void tapRow(int n) { tapOn(row(n)); }
    void close() { tapOn(button(window()->getContent(), NotificationSettingView::kCloseTag)); }
};

TEST_F(NotificationSettingViewTest, OpeningAndClosingWithoutATapSendsNothing) {
    open();
    close();
    EXPECT_EQ(window(), nullptr);
    // Runs on after the close, so that a command sent late would be seen too.
    stepSeconds(4);
    EXPECT_TRUE(sent("60017").empty());
}

TEST_F(NotificationSettingViewTest, ATapFlipsItsBitInPlaceAndTheWholeSetGoesAtClose) {
    open();
    showBottom();
    tapRow(0);
    // Bit 0 flipped in 0 gives 1, and the player's options change at once, before anything is
    // sent.
    EXPECT_EQ(host_->notifyOption, 1);
    EXPECT_TRUE(row(0)->getSwitch()->isGray());
    EXPECT_FALSE(row(1)->getSwitch()->isGray());
    stepSeconds(4);
    EXPECT_TRUE(sent("60017").empty());  // nothing before the window goes
    close();
    // The argument is the whole option set, not the number of the row tapped.
    EXPECT_EQ(sent("60017"), std::vector<std::string>{"60017|1"});
    EXPECT_EQ(stored()->notifyOption, 1);
}

TEST_F(NotificationSettingViewTest, AnOptionFlippedTwiceIsStillSent) {
    open();
    showBottom();
    tapRow(0);
    tapRow(0);
    // The set went from 0 to 1 and back to 0. The command still goes out at close, so sending
    // depends on a tap having happened and not on a changed value.
    EXPECT_EQ(host_->notifyOption, 0);
    close();
    EXPECT_EQ(sent("60017"), std::vector<std::string>{"60017|0"});
}

TEST_F(NotificationSettingViewTest, ClosingEveryWindowAfterATapStillSends) {
    open();
    // Needs no scrolling, because the list opens on its top rows; bit 7 alone gives the 128
    // expected below.
    tapRow(7);
    manager()->removeAllWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sent("60017"), std::vector<std::string>{"60017|128"});
    EXPECT_EQ(stored()->notifyOption, 128);
}

TEST_F(NotificationSettingViewTest, TheLastRowSwitchesTheSecondTapBeforeSpending) {
    // The second tap is asked for while bit 7 is clear, so turning the last row off sets the bit
    // and drops the confirmation.
    ASSERT_TRUE(GameData::getInstance()->needSecondConfirm());
    open();
    tapRow(7);
    EXPECT_FALSE(GameData::getInstance()->needSecondConfirm());
    EXPECT_TRUE(row(7)->getSwitch()->isGray());
    tapRow(7);
    EXPECT_TRUE(GameData::getInstance()->needSecondConfirm());
}

TEST_F(NotificationSettingViewTest, TheListOpensOnItsTopRowsWithStripesOnOddRowsOnly) {
    open();
    // Bottom up: the highest row on top, the list showing rows 7 to 4.
    for (int n : {7, 6, 5, 4})
        ASSERT_NE(row(n), nullptr) << n;
    EXPECT_EQ(row(0), nullptr);
    // World y grows upwards, so the larger value is the higher row.
    EXPECT_GT(middleOf(row(7)).y, middleOf(row(6)).y);
    showBottom();
    for (int n = 0; n < NotificationSettingViewCell::kRowCount; ++n) {
        // Rows without a cell at this scroll position are skipped, so the stripes are checked only
        // on rows the table holds now.
        if (NotificationSettingViewCell* cell = row(n)) {
            ASSERT_NE(cell->getStripe(), nullptr);
            EXPECT_EQ(cell->getStripe()->isVisible(), n % 2 == 1) << n;
        }
    }
}

}  // namespace
