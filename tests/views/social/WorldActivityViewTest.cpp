// The world tab of the event window: lamps and counter by the world total, the ranking's pages and
// swipes, and the refresh against the loopback game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "model/SystemActivity.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/views/social/EventsFixture.h"
#include "ui/PageBarLayer.h"
#include "views/social/ActivityTopItem.h"
#include "views/social/WorldActivityView.h"
#include "world/LabelText.h"

namespace {

using events_test::EventsFixture;

// Opens the event window on the rich sample farm or on loaded events, switches to its world tab
// and checks what the page draws from the player's current activity. Two static rules, the
// counter's clip names and the lit lamps, are checked with bare numbers and need no window. The
// rest read the built page: the bar, the lamps, the ranking's pages, and the refresh that sends a
// request and takes its answer. The activity must be in place before the window opens.
class WorldActivityViewTest : public EventsFixture {
protected:
    // Gives null when the window does not open, so callers assert on the result before they use
    // it.
    WorldActivityView* openWorld() {
        ActivityView* window = openEvents();
        if (!window)
            return nullptr;
        tapTab(window, ActivityView::kWorldTab);
        return page<WorldActivityView>(window);
    }
    // One flag per entry slot of the ranking, in slot order. Slots past the last player stay in
    // the list and are only hidden, so a short page still gives five flags.
    static std::vector<bool> shownEntries(WorldActivityView* view) {
        std::vector<bool> shown;
        for (ActivityTopItem* entry : view->getRanking().getEntries())
            shown.push_back(entry->isVisible());
        return shown;
    }
};

TEST_F(WorldActivityViewTest, TheCounterShowsTheThousandsAndUpAsDigitsAndTurnsTheLastThreePlaces) {
    struct Case {
        int total;
        const char* clips;  // places 0 to 6
    };
    // The seven digits are the total divided by 1000 and padded with zeros: 1234567 gives 1234 and
    // so 0001234, while 999 gives 0. The largest int gives 2147483, which just fills the seven
    // places.
    const Case cases[] = {{0, "0000000"}, {1234567, "0001234"}, {2147483647, "2147483"}, {999, "0000000"}};
    for (const Case& c : cases) {
        std::string digits;
        for (int place = 0; place < 7; ++place)
            digits += WorldActivityView::counterClip(c.total, place);
        EXPECT_EQ(digits, c.clips) << c.total;
        for (int place = 7; place < 10; ++place)
            EXPECT_EQ(WorldActivityView::counterClip(c.total, place), "pass");
    }
}

TEST_F(WorldActivityViewTest, ALampLightsAboveEachFifthOfTheTarget) {
    // A share must exceed a fifth to light its lamp: 0.2 lights none, 0.21 one, and 0.6 only two
    // because the third needs more than 0.6. There are four lamps, so a share of 3 still gives 4.
    const std::pair<double, int> cases[] = {{0, 0}, {0.2, 0}, {0.21, 1}, {0.6, 2}, {0.81, 4}, {3, 4}};
    for (const auto& [share, lit] : cases)
        EXPECT_EQ(WorldActivityView::litLamps(share), lit) << share;
}

TEST_F(WorldActivityViewTest, ThePageShowsTheTotalAgainstTheTargetAndPagesTheRanking) {
    loadFarm("rich");
    setEvents();  // 1,234,567 of 2,000
    WorldActivityView* view = openWorld();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(labelText(view->getTargetLabel()), "2000");
    // The total is over 600 times the target, yet the bar stops at its full width.
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(view->isLampLit(i)) << i;
    ASSERT_EQ(view->getCounterClips().size(), 10u);
    std::string names;
    for (KPXMovieClipInstance* clip : view->getCounterClips())
        names += clip->getName() + " ";
    EXPECT_EQ(names, "0 0 0 1 2 3 4 pass pass pass ");
    stepSeconds(1);  // a digit holds on frame 9 after its first pass
    EXPECT_EQ(view->getCounterClips()[3]->getCurrentFrame(), 9);
    EXPECT_FALSE(labelText(view->getCountdown()).empty());

    ActivityRanking& ranking = view->getRanking();
    // Twelve players at five a page make three pages. Pages count from 0, so page 1 starts at
    // player-6 and page 2 holds only player-11 and player-12.
    EXPECT_EQ(ranking.getPageCount(), 3);
    EXPECT_EQ(ranking.getPageBar()->getPageCount(), 3);
    EXPECT_EQ(shownEntries(view), (std::vector<bool>(5, true)));
    EXPECT_EQ(ranking.getEntries()[0]->getName(), "player-1");
    EXPECT_EQ(labelText(ranking.getEntries()[0]->getRankLabel()), "1");

    // A swipe to the right shows the next page; to the left, wrapping, the last.
    const engine::Point middle = view->getContent()->convertToWorldSpace({400, 120});
    touchBegan(middle);
    touchMoved(middle + engine::Point(60, 0));
    touchEnded(middle + engine::Point(60, 0));
    stepFrames(1);
    EXPECT_EQ(ranking.getPage(), 1);
    EXPECT_EQ(ranking.getEntries()[0]->getName(), "player-6");
    ranking.pageSelect(2);
    EXPECT_EQ(shownEntries(view), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(ranking.getEntries()[1]->getName(), "player-12");
    // A touch in the strip of the side tabs is not the page's.
    touchBegan(view->getContent()->convertToWorldSpace({90, 120}));
    // This drag covers 110 units, more than the 60 that turned the page above, so only its
    // starting point can be why the page stays at 2.
    touchMoved(view->getContent()->convertToWorldSpace({200, 120}));
    touchEnded(view->getContent()->convertToWorldSpace({200, 120}));
    stepFrames(1);
    EXPECT_EQ(ranking.getPage(), 2);
}

TEST_F(WorldActivityViewTest, TheRefreshAsksAtOnceAndTheAnswerRebuildsThePage) {
    loadEvents();
    WorldActivityView* view = openWorld();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getRefreshButton(), nullptr);
    EXPECT_TRUE(sent("60018|").empty());
    tapOn(view->getRefreshButton());
    // Checked before the next sent() call, since the button is enabled again once that call has
    // returned.
    EXPECT_FALSE(view->getRefreshButton()->isEnabled());
    EXPECT_EQ(sent("60018|"), (std::vector<std::string>{"60018|"}));
    EXPECT_TRUE(view->getRefreshButton()->isEnabled());
    // Compares pointers: after the answer the page must show the very object the player now holds.
    EXPECT_EQ(view->getEvent(), host_->curActivity.get());
    EXPECT_EQ(view->getEvent()->totalScore, 1234567);
}

TEST_F(WorldActivityViewTest, WithoutAnEventThePageIsEmpty) {
    loadFarm("rich");
    host_->curActivity = nullptr;
    // Built directly, without the window, so only the page's own handling of a null activity is
    // tested. It must still be created, with its five entries present but hidden.
    WorldActivityView* view = WorldActivityView::create(-1000);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(labelText(view->getTargetLabel()), "0");
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 0);
    EXPECT_TRUE(view->getCounterClips().empty());
    EXPECT_EQ(shownEntries(view), (std::vector<bool>(5, false)));
}

}  // namespace
