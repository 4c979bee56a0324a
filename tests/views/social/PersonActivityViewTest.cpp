// The personal tab of the event window: its mode, a bonus event's marks, a contribution event's bar
// and marks, and contributing and claiming against the loopback game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "tests/views/social/EventsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/social/ActivityView.h"
#include "views/social/PersonActivityView.h"
#include "world/LabelText.h"

namespace {

using events_test::EventsFixture;

// The helpers here come on top of those of EventsFixture. Some tests build the page alone with
// create(), to read its layout; the ones that hand in or claim open it inside the event window
// instead and drive it by taps.
class PersonActivityViewTest : public EventsFixture {
protected:
    // Null when the window's current page is of another kind, so the tests check the result before
    // they use it.
    PersonActivityView* openPersonal() { return page<PersonActivityView>(openEvents()); }
    // The ASSERT leaves only this helper: when a button is missing the test records the failure
    // and goes on with its next line.
    void press(PersonActivityView* view, int tag) {
        engine::MenuItem* item = view->getButton(tag);
        ASSERT_NE(item, nullptr) << tag;
        tapOn(item);
    }
};

// Each case changes the host's current event first and builds a new page after it, because the
// mode is settled while the page is being built.
TEST_F(PersonActivityViewTest, TheModeFollowsTheCurrentEventWhenThePageIsBuilt) {
    struct Case {
        const char* what;
        int row;
        int endShift;
        PersonActivityView::Mode mode;
    };
    // endShift is in seconds from now: 3600 is an event with an hour left, -1 one that ended a
    // second ago. An ended event gives kNoEvent whatever its row, which is why rows 1 and
    // kContributionRow appear with both shifts.
    const Case cases[] = {
        {"a contribution event", kContributionRow, 3600, PersonActivityView::kContribution},
        {"a bonus event", 1, 3600, PersonActivityView::kBonus},
        {"an exploration event", 3, 3600, PersonActivityView::kContribution},
        {"an ended bonus event", 1, -1, PersonActivityView::kNoEvent},
        {"an ended contribution event", kContributionRow, -1, PersonActivityView::kNoEvent},
    };
    loadFarm("rich");
    setEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->curActivity->cid = c.row;
        host_->curActivity->endTime = static_cast<int>(wallNow()) + c.endShift;
        PersonActivityView* view = PersonActivityView::create(-1000);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getMode(), c.mode);
        // Row 3 shares its mode with the plain contribution event, so its world type is checked as
        // well.
        if (c.row == 3 && c.mode == PersonActivityView::kContribution) {
            EXPECT_EQ(view->getWorldType(), 0);
        }
    }
}

// setEvents() is not called: the farm as loaded already has a bonus event running, the one of row
// 1.
TEST_F(PersonActivityViewTest, ABonusEventShowsItsMarksFactorAndPicture) {
    loadFarm("rich");
    SystemActivityConfig* row = GameConfig::getRow<SystemActivityConfig>(1);
    struct Case {
        int bits;
        bool gold, exp;
        float goldY, expY;
    };
    // Bit 2 stands for the gold mark and bit 1 for the experience mark; 3 shows both, at 291 and
    // 255. A mark shown alone moves to 275, while the hidden one keeps its place of the pair: for
    // 2, gold is at 275 and experience still at 255.
    const Case cases[] = {{3, true, true, 291, 255}, {2, true, false, 275, 255}, {1, false, true, 291, 275}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // The row is changed before create(), since the page takes its marks from it while it is
        // built.
        row->personalAddType = c.bits;
        PersonActivityView* view = PersonActivityView::create(-1000);
        ASSERT_EQ(view->getMode(), PersonActivityView::kBonus);
        EXPECT_EQ(view->getGoldMark()->isVisible(), c.gold);
        EXPECT_EQ(view->getExpMark()->isVisible(), c.exp);
        EXPECT_FLOAT_EQ(view->getGoldMark()->getPositionY(), c.goldY);
        EXPECT_FLOAT_EQ(view->getExpMark()->getPositionY(), c.expY);
        EXPECT_EQ(labelText(view->getFactorLabel()), "1.50x");
        EXPECT_EQ(view->getEventPicture(), "var/activity/1.png");
        EXPECT_EQ(labelText(view->getNameLabel()), "Golden visitors");
    }
    // Puts back the value that the loop overwrote in the configuration row, which is not the
    // page's own.
    row->personalAddType = 2;
}

TEST_F(PersonActivityViewTest, MarksSitByTheirThresholdsAndShowTheRewardOfAReachedPhase) {
    loadFarm("rich");
    setEvents();  // score 20: phase 0 (10) reached
    PersonActivityView* view = PersonActivityView::create(-1000);
    ASSERT_EQ(view->getMode(), PersonActivityView::kContribution);
    // The bar starts at x 25 and is 475 long, and the last threshold, 150, is its full length. So
    // 10 lies at about 56.7, 30 at 120, 60 at 215, 100 at about 341.7 and 150 at 500.
    const float xs[] = {25 + 475 * 10 / 150.f, 25 + 475 * 30 / 150.f, 25 + 475 * 60 / 150.f,
                        25 + 475 * 100 / 150.f, 500};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(view->getMark(i)->getPositionX(), xs[i]) << i;
    // Mark 0 has its threshold of 10 behind it and shows its reward; mark 1, at 30, is still ahead
    // of the score and has the common picture.
    EXPECT_EQ(view->getMarkPicture(0), "var/item/1.png");
    EXPECT_EQ(view->getMarkPicture(1), "ui/dialog/013009.png");
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 20 / 150.f);
    // The bubble sits 45 to the left of the score's point on the bar: 25 + 63.3 - 45 is about
    // 43.3.
    EXPECT_FLOAT_EQ(view->getBubble()->getPositionX(), 25 + 475 * 20 / 150.f - 45);
    // The text sets the score against the next threshold, not against the bar's end.
    EXPECT_EQ(view->getBubbleText()->getString(), "20/30");

    // Past the fifth threshold with every phase claimed: a full bar, every mark a reward, the bubble
    // against the fifth threshold.
    host_->curActivity->myScore = 400;
    // Five claimed phases is one past the last index, 4, so code that looks up the current phase's
    // threshold has to stay within the list.
    host_->curActivity->myPhase = 5;
    // The same page is refreshed, so its bar, marks and bubble must all follow the changed event
    // without being built again.
    view->refresView();
    // 400 / 150 would be about 2.67; the scale stops at 1 so that the bar does not run out of its
    // frame.
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(view->getMarkPicture(i), "ui/dialog/013009.png") << i;
    EXPECT_EQ(view->getBubbleText()->getString(), "400/150");
}

TEST_F(PersonActivityViewTest, ARowWithFewOrZeroThresholdsShowsThatManyMarksOrAnEmptyBar) {
    loadFarm("rich");
    setEvents();
    SystemActivityConfig* row = GameConfig::getRow<SystemActivityConfig>(kContributionRow);
    // Holds a reference to the original thresholds while the row points to other arrays, so that
    // they are still alive when the last line of the test puts them back.
    engine::RefPtr<engine::Array> kept(row->personalNums);
    engine::Array* three = engine::Array::create();
    for (int n : {10, 30, 40})
        three->addObject(engine::Integer::create(n));
    row->personalNums = three;
    PersonActivityView* view = PersonActivityView::create(-1000);
    EXPECT_NE(view->getMark(2), nullptr);
    EXPECT_FLOAT_EQ(view->getMark(2)->getPositionX(), 500);  // the last shown is full
    EXPECT_EQ(view->getMark(3), nullptr);
    // The score of 20 is measured against the last of the three thresholds: 20 / 40.
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 0.5f);

    engine::Array* zero = engine::Array::create();
    // The last threshold is what the score is divided by, so a single 0 has to be caught before
    // the division; the bar is then empty.
    zero->addObject(engine::Integer::create(0));
    row->personalNums = zero;
    view->refresView();
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 0);
    row->personalNums = kept;
}

TEST_F(PersonActivityViewTest, ARewardPictureIsItsFirstItemsWithTheIdsWithoutARowGuarded) {
    loadFarm("rich");
    EXPECT_EQ(PersonActivityView::rewardPicture(""), "var/item/1.png");
    EXPECT_EQ(PersonActivityView::rewardPicture("2:5"), "var/item/2.png");
    // A reward lists its items as id:count, parted by semicolons. Only the first entry decides the
    // picture, so item 1 with its count of 5 plays no part here.
    EXPECT_EQ(PersonActivityView::rewardPicture("201:1;1:5"), ItemNameWithNum::itemImage(201));
    EXPECT_EQ(PersonActivityView::rewardPicture("999999:1"), ItemNameWithNum::itemImage(999999));
}

TEST_F(PersonActivityViewTest, ContributingHandsInTheChosenNumberOfContributions) {
    loadEvents();
    PersonActivityView* view = openPersonal();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getMode(), PersonActivityView::kContribution);
    EXPECT_EQ(labelText(view->getMainButton()->getLabel()), "Hand in");
    // Nothing is chosen yet, and the count cannot go below zero.
    EXPECT_FALSE(view->getButton(PersonActivityView::kMinusTag)->isEnabled());
    EXPECT_TRUE(view->getNeedIcon(0)->isVisible());
    // One contribution costs two of item 101 and one of item 201. The third place has nothing to
    // show and is hidden.
    EXPECT_EQ(view->getNeedIcon(0)->getNum(), 2);
    EXPECT_EQ(view->getNeedIcon(1)->getNum(), 1);
    EXPECT_FALSE(view->getNeedIcon(2)->isVisible());
    const int wheat = host_->getItems(101);
    const int eggs = host_->getItems(201);
    const long long gold = host_->gold;

    for (int i = 0; i < 3; ++i)
        press(view, PersonActivityView::kPlusTag);
    EXPECT_EQ(view->getContributeCount(), 3);
    EXPECT_EQ(view->getBasketPile()->getChildrenCount(), 2u);  // the pile shows once
    // Down to 2 and up to 3 again: the number handed in must be the count at the moment of the
    // main button.
    press(view, PersonActivityView::kMinusTag);
    press(view, PersonActivityView::kPlusTag);
    press(view, PersonActivityView::kMainTag);

    // Three contributions take 3 x 2 of item 101 and 3 x 1 of item 201, and pay 6 x 4 + 3 x 11 =
    // 57 gold. The score rises by one for each, from 20 to 23.
    EXPECT_EQ(host_->getItems(101), wheat - 6);
    EXPECT_EQ(host_->getItems(201), eggs - 3);
    EXPECT_EQ(host_->gold, gold + 6 * 4 + 3 * 11);
    EXPECT_EQ(host_->curActivity->myScore, 23);
    EXPECT_EQ(view->getContributeCount(), 0);
    EXPECT_EQ(view->getBasketPile()->getChildrenCount(), 0u);
    // One command carries the whole count; the plus and minus taps send no 60019 of their own.
    EXPECT_EQ(sent("60019|"), (std::vector<std::string>{"60019|3"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(stored()->curActivity->myScore, 23);  // kept by the server
    EXPECT_EQ(stored()->getItems(101), wheat - 6);
}

TEST_F(PersonActivityViewTest, AReachedPhaseIsClaimedByTheMainButton) {
    loadEvents();
    host_->curActivity->myScore = 35;  // phase 1 (30) reached
    storeEvents();
    PersonActivityView* view = openPersonal();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(labelText(view->getMainButton()->getLabel()), "Claim");
    EXPECT_TRUE(view->getMainButton()->isEnabled());
    // While a reward waits, the main button claims it and no contribution can be chosen.
    EXPECT_FALSE(view->getButton(PersonActivityView::kPlusTag)->isEnabled());
    const int eggs = host_->getItems(201);
    press(view, PersonActivityView::kMainTag);
    EXPECT_EQ(host_->curActivity->myPhase, 2);
    EXPECT_EQ(host_->getItems(201), eggs + 1);
    // The next threshold is 60 and the score 35, so nothing more can be claimed and the button is
    // back to handing in.
    EXPECT_EQ(labelText(view->getMainButton()->getLabel()), "Hand in");
    EXPECT_EQ(sent("60020|"), (std::vector<std::string>{"60020|"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(stored()->curActivity->myPhase, 2);
}

TEST_F(PersonActivityViewTest, ARewardThatDoesNotFitOpensTheFullStorageWindow) {
    loadEvents();
    host_->curActivity->myScore = 35;  // phase 1 reached: 300 gold and an egg, for the granary
    storeEvents();
    // Added after storeEvents(), when the page is not open yet; the egg of the reward then finds
    // no room.
    host_->addItems(201, 45, false);  // the granary full: 100 of 100
    PersonActivityView* view = openPersonal();
    ASSERT_NE(view, nullptr);
    press(view, PersonActivityView::kMainTag);
    EXPECT_NE(shown<CapacityNoEnoughWindow>(), nullptr);
    // The room is checked before anything is claimed: the phase stays where it was and no command
    // leaves.
    EXPECT_EQ(host_->curActivity->myPhase, 1);
    EXPECT_TRUE(sent("60020|").empty());
}

TEST_F(PersonActivityViewTest, AContributionToAnEventThatEndedMeanwhileClosesOnlyThePage) {
    loadEvents();
    ActivityView* window = openEvents();
    PersonActivityView* view = page<PersonActivityView>(window);
    ASSERT_NE(view, nullptr);
    press(view, PersonActivityView::kPlusTag);
    // The event ends only after the page was built and a contribution chosen, so the page still
    // offers the hand-in and the press itself has to notice the end.
    host_->curActivity->endTime = static_cast<int>(wallNow()) - 1;
    press(view, PersonActivityView::kMainTag);
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"The event is over"}));
    EXPECT_EQ(shown<ActivityView>(), window);
    // The window stays open with no page in it; the old page's pointer is not used after this
    // press.
    EXPECT_EQ(window->getPage(), nullptr);
    // A tab choice builds a new page.
    tapTab(window, ActivityView::kPersonalTab);
    // The event is still over, so this page has no event to show, but the tab must be able to
    // build it.
    EXPECT_NE(page<PersonActivityView>(window), nullptr);
}

}  // namespace
