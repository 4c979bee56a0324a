// The achievements window on the rich farm: its rows' looks by progress, the claim of a phase against
// the loopback game server, the medal places' tip, the scroll to the first claimable row and the rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/AchievementConfig.h"
#include "model/PlayerRecord.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "views/social/AchievementCell.h"
#include "views/social/AchievementWindow.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

class AchievementWindowTest : public FarmWindowsFixture {
protected:
    // Rows, rate and scroll position are read after this wait; earlier the list could still be
    // moving.
    AchievementWindow* openWindow() {
        manager()->showAchieveWindow();
        stepSeconds(0.6);  // the open animation and the scroll
        return shown<AchievementWindow>();
    }
    // The row of an achievement among the rows on screen; null when it is not shown.
    static AchievementCell* rowOf(AchievementWindow* window, int id) {
        for (unsigned i = 0; i < window->numberOfCellsInTableView(window->getTable()); ++i) {
            auto* cell = dynamic_cast<AchievementCell*>(window->getTable()->cellAtIndex(i));
            // The table has no cell for a row that is off screen, so the null check has to come
            // before getConfig().
            if (cell && cell->getConfig()->gid == id)
                return cell;
        }
        return nullptr;
    }
    // The host's rewarded phases and count of an achievement.
    void setProgress(int id, int rewarded, int times) {
        // The two values live in different maps under different keys: rewarded phases under the
        // achievement's id, the count under the key of what it counts. For achievement 4 the keys
        // are "4" and "3". Call this before a cell or window is built, since they take the
        // progress from the host.
        host_->archMap->setObject(engine::Integer::create(rewarded), std::to_string(id));
        AchievementConfig* row = GameConfig::getRow<AchievementConfig>(id);
        host_->pRecord->totalRecord->setObject(engine::Integer::create(times), row->getKey());
    }
    // Medals are numbered from 1, so entry 0 of the result belongs to the first phase.
    static std::vector<bool> medals(AchievementCell* cell) {
        return {cell->getMedal(1)->isVisible(), cell->getMedal(2)->isVisible(),
                cell->getMedal(3)->isVisible()};
    }
};

TEST_F(AchievementWindowTest, ARowShowsItsPhaseByProgress) {
    loadFarm("rich");
    struct Case {
        const char* what;
        int rewarded, times;
        bool take, bar, rewards;
        std::vector<bool> medals;
        const char* name;
        const char* desc;
        const char* count;
        float scale;
        int money, exp;
    };
    // Achievement 4 counts "3": 5, 25 and 100, paying 1, 3 and 8 premium money.
    const Case cases[] = {
        {"new",
         0,
         0,
         false,
         true,
         true,
         {false, false, false},
         "Maker 1",
         "Collect 5 products",
         "0/5",
         0,
         1,
         5},
        {"on its way",
         1,
         10,
         false,
         true,
         true,
         {true, false, false},
         "Maker 2",
         "Collect 25 products",
         "10/25",
         0.4f,
         3,
         20},
        {"claimable",
         1,
         30,
         true,
         false,
         true,
         {true, false, false},
         "Maker 2",
         "Collect 25 products",
         "",
         0,
         3,
         20},
        {"all rewarded",
         3,
         500,
         false,
         false,
         false,
         {true, true, true},
         "Maker 3",
         "Collect 100 products",
         "",
         0,
         0,
         0},
    };
    // The next phase is the one after the rewarded ones. With one rewarded, phase 2 asks for 25: a
    // count of 10 shows the bar, a count of 30 shows the take button instead. With all three
    // rewarded the row keeps the name of phase 3 and hides bar, button and rewards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProgress(4, c.rewarded, c.times);
        AchievementCell* cell = AchievementCell::create();
        // The cell is built without a window or table, so the look is tested apart from scrolling
        // and row reuse.
        cell->initWithConfig(GameConfig::getRow<AchievementConfig>(4));
        EXPECT_EQ(cell->getTakeButton()->isVisible(), c.take);
        EXPECT_EQ(cell->getProgressGroup()->isVisible(), c.bar);
        EXPECT_EQ(cell->getMoneyReward()->isVisible(), c.rewards);
        EXPECT_EQ(cell->getExpReward()->isVisible(), c.rewards);
        EXPECT_EQ(medals(cell), c.medals);
        EXPECT_EQ(labelText(cell->getNameLabel()), c.name);
        EXPECT_EQ(cell->getDescLabel()->getString(), c.desc);
        // Text and scale are compared only while the bar is visible. 10 of 25 gives "10/25" and a
        // scale of 0.4.
        if (c.bar) {
            EXPECT_EQ(cell->getCountLabel()->getString(), c.count);
            EXPECT_FLOAT_EQ(cell->getBar()->getScaleX(), c.scale);
        }
        // The finished case lists zeros for money and experience, and these are not compared
        // because its rewards are hidden.
        if (c.rewards) {
            EXPECT_EQ(cell->getMoneyReward()->getNum(), c.money);
            EXPECT_EQ(cell->getExpReward()->getNum(), c.exp);
        }
    }
}

TEST_F(AchievementWindowTest, TakingAPhaseSendsItsIdShowsTheNextPhaseAndRaisesTheRate) {
    loadRich();
    AchievementWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The rate counts rewarded phases, not finished achievements: ten achievements of three phases
    // make 30, and one phase has been taken so far.
    EXPECT_EQ(window->getRateLabel()->getString(), "001/030");
    AchievementCell* row = rowOf(window, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->getTakeButton()->isVisible());
    EXPECT_EQ(medals(row), (std::vector<bool>{true, false, false}));
    const int money = host_->getItems(2);

    // The row is updated in place: the same cell pointer is read after the claim.
    tapOn(row->getTakeButton());
    EXPECT_EQ(window->getRateLabel()->getString(), "002/030");
    EXPECT_EQ(medals(row), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(labelText(row->getNameLabel()), "Harvester 3");
    EXPECT_EQ(row->getMoneyReward()->getNum(), 8);
    // The claim pays the second phase's 3, while the row already offers the third phase's 8.
    EXPECT_EQ(host_->getItems(2), money + 3);
    // The command carries the achievement's id without the phase, so client and server must agree
    // on which phase comes next.
    EXPECT_EQ(sent("60013|"), (std::vector<std::string>{"60013|1"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);  // the server took it
    EXPECT_EQ(row->getConfig()->getAlreadyRewardPhase(), 2);
}

TEST_F(AchievementWindowTest, PressingAMedalPlaceShowsThatPhaseUntilTheFingerLifts) {
    loadFarm("rich");
    AchievementWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    AchievementCell* row = rowOf(window, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->getMedal(3)->isVisible());
    // A point in world space, taken once so that the finger goes down and up at the same spot.
    const engine::Point place = middleOf(row->getMedalPlace(3));

    touchBegan(place);
    stepFrames(1);
    ASSERT_NE(window->getTip(), nullptr);
    // The text is expected as the tip's last child; a child added after it would break this
    // lookup.
    auto* text = dynamic_cast<engine::LabelTTF*>(window->getTip()->getChildren().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Harvest 200 crops");
    // The tip is placed in the frame's coordinates, so the touch point is converted before
    // comparing. The tip sits 250 to the left of the finger at the same height.
    const engine::Point inFrame = window->getFrame()->convertToNodeSpace(place);
    EXPECT_FLOAT_EQ(window->getTip()->getPositionX(), inFrame.x - 250);
    EXPECT_FLOAT_EQ(window->getTip()->getPositionY(), inFrame.y);

    touchEnded(place);
    stepFrames(1);
    EXPECT_EQ(window->getTip(), nullptr);
    EXPECT_EQ(row->getConfig()->getAlreadyRewardPhase(), 1);  // a medal place claims nothing
}

TEST_F(AchievementWindowTest, TheListOpensOnTheFirstClaimableRowOrStaysAtItsTop) {
    loadFarm("rich");
    // Rich can claim achievements 1, 2 and 5: the first is the lowest row, so the list goes to its
    // bottom end.
    AchievementWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->getTable()->getContentOffset().y, 0);
    // The first window has to go before the second opens, or shown() could find the old one with
    // its old offset.
    window->removeFromParent();

    // With no progress on these three nothing is claimable, and the list has no row to scroll to.
    for (int id : {1, 2, 5})
        setProgress(id, 0, 0);
    window = openWindow();
    ASSERT_NE(window, nullptr);
    // Ten rows of 133 are 1330 high and 380 of that is visible, so the top of the list is at -950
    // and its bottom end at 0.
    EXPECT_FLOAT_EQ(window->getTable()->getContentOffset().y, -(10 * 133.f - 380));
}

TEST_F(AchievementWindowTest, TheScrollTargetBringsTheRowToTheTopButNeverPastTheBottom) {
    struct Case {
        float offset;
        int k, n;
        float target;
    };
    // Row n - 1 is at the top, so row k has to move up by (n - 1 - k) * 133, and the result is
    // capped at 0. For k = 5, 4 * 133 = 532 gives -950 + 532 = -418. For k = 1, 8 * 133 = 1064
    // would give 114, so the target is 0.
    const Case cases[] = {
        {-950, 9, 10, -950},                                        // the top row already
        {-950, 5, 10, -418}, {-950, 2, 10, -19}, {-950, 1, 10, 0},  // among the lowest rows
        {-950, 0, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AchievementWindow::scrollTarget(c.offset, c.k, c.n), c.target) << c.k;
}

TEST_F(AchievementWindowTest, TheRatePadsBothNumbersToThreeDigits) {
    EXPECT_EQ(AchievementWindow::rateText(1, 30), "001/030");
    EXPECT_EQ(AchievementWindow::rateText(0, 0), "000/000");
    // Three digits are a minimum width: a longer number is shown whole and not cut.
    EXPECT_EQ(AchievementWindow::rateText(1234, 5), "1234/005");
}

TEST_F(AchievementWindowTest, TheCloseButtonClosesTheWindow) {
    loadFarm("rich");
    AchievementWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    // This goes through a real tap, so it also covers the button's place in the frame and its link
    // to the callback.
    tapOn(button(window->getFrame(), AchievementWindow::kCloseTag));
    EXPECT_EQ(shown<AchievementWindow>(), nullptr);
}

}  // namespace
