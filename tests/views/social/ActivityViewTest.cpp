// The event window on the rich farm: which side tabs may be chosen, the page and title of each tab,
// and the side tabs' touches.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "model/SystemActivity.h"
#include "tests/views/social/EventsFixture.h"
#include "ui/CustomerSprite.h"
#include "views/social/ActivityView.h"
#include "views/social/LastActivityView.h"
#include "views/social/PersonActivityView.h"
#include "views/social/WorldActivityView.h"
#include "world/LabelText.h"

namespace {

using events_test::EventsFixture;

class ActivityViewTest : public EventsFixture {};

TEST_F(ActivityViewTest, TheWorldTabNeedsARunningContributionEventAndThePastTabAPastEvent) {
    struct Case {
        const char* what;
        int row;       // 0: no current event
        // Added to the current wall clock: 3600 leaves the event an hour to run, -1 makes it
        // already over.
        int endShift;  // seconds from now to the current event's end
        bool past;
        bool world, pastOpen;
    };
    // The world tab needs both conditions. Row 1 with 3600 is running but is not the contribution
    // row, and the contribution row with -1 has ended, so both leave it closed. The past tab
    // depends only on whether a last event exists.
    const Case cases[] = {
        {"a running contribution event", kContributionRow, 3600, true, true, true},
        {"a bonus event", 1, 3600, true, false, true},
        {"an ended contribution event", kContributionRow, -1, true, false, true},
        {"no event at all", 0, 0, false, false, false},
    };
    loadFarm("rich");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the events up again on every pass, since the lines below change the current one in
        // place.
        setEvents();
        host_->curActivity->cid = c.row;
        host_->curActivity->endTime = static_cast<int>(wallNow()) + c.endShift;
        // These references keep both events alive while the host's fields are null, so that they
        // can be put back at the end of the pass.
        engine::RefPtr<SystemActivity> current(host_->curActivity);
        engine::RefPtr<SystemActivity> last(host_->lastActivity);
        // Row 0 stands for a host without any current event, so the object is taken away
        // altogether and the window must cope with null.
        if (c.row == 0)
            host_->curActivity = nullptr;
        if (!c.past)
            host_->lastActivity = nullptr;
        ActivityView* window = openEvents();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isWorldTabOpen(), c.world);
        EXPECT_EQ(window->isPastTabOpen(), c.pastOpen);
        // A tab's icon is grey exactly when the tab cannot be chosen, hence the negated
        // expectation.
        EXPECT_EQ(window->getTabIcon(ActivityView::kWorldTab)->isGray(), !c.world);
        EXPECT_EQ(window->getTabIcon(ActivityView::kPastTab)->isGray(), !c.pastOpen);
        EXPECT_EQ(window->getCurTab(), ActivityView::kPersonalTab);
        ASSERT_NE(page<PersonActivityView>(window), nullptr);

        // A grey tab ignores the touch; the personal tab always opens.
        tapTab(window, ActivityView::kWorldTab);
        EXPECT_EQ(window->getCurTab(), c.world ? ActivityView::kWorldTab : ActivityView::kPersonalTab);
        tapTab(window, ActivityView::kPastTab);
        EXPECT_EQ(window->getCurTab(), c.pastOpen ? ActivityView::kPastTab : window->getCurTab());
        tapTab(window, ActivityView::kPersonalTab);
        EXPECT_EQ(window->getCurTab(), ActivityView::kPersonalTab);
        // The window goes before the events are restored, so the next pass opens a new one that
        // reads its own case.
        window->removeFromParent();
        host_->curActivity = current;
        host_->lastActivity = last;
    }
}

TEST_F(ActivityViewTest, EachTabShowsItsPageUnderItsTitleAndAChosenTabIsBuiltAfresh) {
    loadFarm("rich");
    setEvents();
    ActivityView* window = openEvents();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getTitle()), "My event goal");
    // The chosen side tab is raised to order 10 and the others drop to -1; choosing another tab
    // must swap the two values, as checked again below.
    EXPECT_EQ(window->getSideTab(1)->getZOrder(), 10);
    EXPECT_EQ(window->getSideTab(2)->getZOrder(), -1);

    tapTab(window, ActivityView::kWorldTab);
    EXPECT_NE(page<WorldActivityView>(window), nullptr);
    EXPECT_EQ(labelText(window->getTitle()), "World event goal");
    EXPECT_EQ(window->getSideTab(2)->getZOrder(), 10);
    EXPECT_EQ(window->getSideTab(1)->getZOrder(), -1);
    // Kept only to compare addresses. Choosing the tab again replaces the page, so this pointer
    // must not be followed afterwards.
    engine::Node* first = window->getPage();
    tapTab(window, ActivityView::kWorldTab);
    EXPECT_NE(window->getPage(), first);

    tapTab(window, ActivityView::kPastTab);
    EXPECT_NE(page<LastActivityView>(window), nullptr);
    EXPECT_EQ(labelText(window->getTitle()), "Last world event");
    // The content size does not include the node's scale, so the two are multiplied to get the
    // width on screen, which may be at most 530.
    EXPECT_LE(window->getTitle()->getContentSize().width * window->getTitle()->getScale(), 530);
}

TEST_F(ActivityViewTest, ATouchEndingOnAnotherTabSelectsNothingAndRestoresThePressedTab) {
    loadFarm("rich");
    setEvents();
    ActivityView* window = openEvents();
    ASSERT_NE(window, nullptr);
    // Both points are taken before the press, while the tabs still have their full scale.
    const engine::Point world = middleOf(window->getSideTab(ActivityView::kWorldTab));
    const engine::Point past = middleOf(window->getSideTab(ActivityView::kPastTab));
    touchBegan(world);
    // Gives the press animation time to shrink the tab to 0.8, the value checked below.
    stepSeconds(0.3);
    EXPECT_EQ(window->getPressedTab(), ActivityView::kWorldTab);
    EXPECT_FLOAT_EQ(window->getSideTab(ActivityView::kWorldTab)->getScale(), 0.8f);
    // The finger is lifted over a tab that could be chosen, yet neither that one nor the pressed
    // one may open: a choice needs the touch to begin and end on the same tab.
    touchMoved(past);
    touchEnded(past);
    stepFrames(1);
    EXPECT_EQ(window->getCurTab(), ActivityView::kPersonalTab);
    // -1 means that no tab is being pressed.
    EXPECT_EQ(window->getPressedTab(), -1);
    EXPECT_FLOAT_EQ(window->getSideTab(ActivityView::kWorldTab)->getScale(), 1);
}

TEST_F(ActivityViewTest, TheEventBoardOpensTheWindowAndItsCloseButtonClosesIt) {
    loadFarm("rich");
    // Runs on the event that comes with the rich farm, without setEvents.
    ActivityView* window = openEvents();
    ASSERT_NE(window, nullptr);
    tapOn(button(window->getFrame(), ActivityView::kCloseTag));
    EXPECT_EQ(shown<ActivityView>(), nullptr);
}

}  // namespace
