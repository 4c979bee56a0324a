// The past tab of the event window: the result against the target and the ranking's pages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/LabelTTF.h"
#include "model/SystemActivity.h"
#include "tests/views/social/EventsFixture.h"
#include "ui/PageBarLayer.h"
#include "views/social/ActivityTopItem.h"
#include "views/social/LastActivityView.h"

namespace {

using events_test::EventsFixture;

// Checks the finished event's view and its ranking against a record the test controls. The first
// two tests load the farm, set the events and change host_->lastActivity before they call create,
// then read the labels and rows straight away, with no frame run between. The third calls the
// static helpers alone, so it needs no farm.
class LastActivityViewTest : public EventsFixture {};

TEST_F(LastActivityViewTest, TheTargetReachedOrMissedShowsItsPictureAndTexts) {
    loadFarm("rich");
    setEvents();
    struct Case {
        int total;
        const char* title;
    };
    // The target itself counts as reached; one point less is a miss.
    const Case cases[] = {
        {kTarget, "We made it!"}, {kTarget + 1, "We made it!"}, {kTarget - 1, "We missed it"}};
    for (const Case& c : cases) {
        host_->lastActivity->totalScore = c.total;
        LastActivityView* view = LastActivityView::create(-1000);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTitleLabel()->getString(), c.title) << c.total;
        EXPECT_EQ(view->getTotalLabel()->getString(), std::to_string(c.total));
        ASSERT_NE(view->getResultPicture(), nullptr);
    }
}

TEST_F(LastActivityViewTest, SevenEntriesAPageAndNoneWithoutATopList) {
    loadFarm("rich");
    setEvents();  // 15 entries
    LastActivityView* view = LastActivityView::create(-1000);
    ActivityRanking& ranking = view->getRanking();
    EXPECT_EQ(ranking.getPageCount(), 3);
    // Pages count from 0. With 15 entries at seven a page, page 2 starts at index 14, so just the
    // first row stays visible and it holds player-15.
    ranking.pageSelect(2);
    std::vector<bool> shown;
    for (ActivityTopItem* entry : ranking.getEntries())
        shown.push_back(entry->isVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(ranking.getEntries()[0]->getName(), "player-15");

    // Without a list the rows still exist but are hidden, and the page bar is emptied too.
    host_->lastActivity->topList = nullptr;
    view = LastActivityView::create(-1000);
    EXPECT_EQ(view->getRanking().getPageCount(), 0);
    EXPECT_EQ(view->getRanking().getPageBar()->getPageCount(), 0);
    for (ActivityTopItem* entry : view->getRanking().getEntries())
        EXPECT_FALSE(entry->isVisible());
}

TEST_F(LastActivityViewTest, ARankIsTheNumberAfterTheLastColon) {
    EXPECT_EQ(ActivityRanking::splitEntry("farmer:3"), (std::pair<std::string, int>{"farmer", 3}));
    EXPECT_EQ(ActivityRanking::splitEntry("a:b:12"), (std::pair<std::string, int>{"a:b", 12}));
    // With no colon the whole text is the name and the rank is 0.
    EXPECT_EQ(ActivityRanking::splitEntry("lonely"), (std::pair<std::string, int>{"lonely", 0}));
    // Rounded up: 12 entries at 5 a page fill two pages and leave 2 for a third.
    EXPECT_EQ(ActivityRanking::pageCount(12, 5), 3);
    EXPECT_EQ(ActivityRanking::pageCount(0, 5), 0);
}

}  // namespace
