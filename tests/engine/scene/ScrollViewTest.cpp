#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class ScrollViewTest : public test::HeadlessRuntime {
protected:
    ScrollView* makeView() {
        ScrollView* view = ScrollView::create(Size(200, 300));
        view->setContentSize(Size(500, 800));
        view->setPosition(Point(100, 100));
        scene()->addChild(view);
        return view;
    }
};

TEST_F(ScrollViewTest, OffsetStaysWithinTheLimitsWithoutBounce) {
    ScrollView* view = makeView();
    view->setBounceable(false);
    struct Case {
        float zoom;
        Point requested;
        Point expected;
    } cases[] = {
        {1, {50, 50}, {0, 0}},           {1, {-400, -600}, {-300, -500}},
        {1, {-100, -200}, {-100, -200}}, {0.5f, {-400, -600}, {-50, -100}},
        {0.5f, {10, 10}, {0, 0}},
    };
    view->setMinScale(0.5f);
    for (const Case& c : cases) {
        view->setZoomScale(c.zoom);
        view->setContentOffset(c.requested);
        EXPECT_EQ(view->getContentOffset(), c.expected) << c.requested.x << "," << c.requested.y;
    }
    EXPECT_EQ(view->minContainerOffset(), Point(-50, -100));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, ZoomIsLimitedAndDragMovesTheContent) {
    ScrollView* view = makeView();
    view->setMinScale(0.3f);
    view->setMaxScale(1.0f);
    view->setZoomScale(5);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    view->setZoomScale(0.1f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f);
    view->setZoomScale(1);
    view->setContentOffset(Point(-100, -100));

    touchBegan(Point(200, 200));
    touchMoved(Point(210, 200));  // past the drag threshold: starts the drag
    touchMoved(Point(230, 180));
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Point(-80, -120));
    touchEnded(Point(230, 180));
    EXPECT_FALSE(view->isDragging());
    // A touch outside the view is not taken.
    touchBegan(Point(50, 50));
    EXPECT_FALSE(view->isDragging());
    touchEnded(Point(50, 50));
}

class Watcher : public ScrollViewDelegate {
public:
    int scrolls = 0, zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAndTellsTheDelegate) {
    ScrollView* view = makeView();
    Watcher watcher;
    view->setDelegate(&watcher);
    view->setContentOffset(Point(-200, -300), true);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    stepSeconds(ScrollView::kAnimationDuration + 0.1);
    EXPECT_EQ(view->getContentOffset(), Point(-200, -300));
    EXPECT_GE(watcher.scrolls, 2);
    view->setMinScale(0.5f);
    view->setZoomScale(0.5f);
    EXPECT_EQ(watcher.zooms, 1);
    view->setZoomScale(0.5f);  // unchanged: no news
    EXPECT_EQ(watcher.zooms, 1);
}

TEST_F(ScrollViewTest, PinchZoomsBetweenTheLimits) {
    ScrollView* view = makeView();
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    touchBegan(Point(150, 200), 1);
    touchBegan(Point(250, 200), 2);
    touchMoved(Point(100, 200), 1);  // twice as far apart
    touchMoved(Point(300, 200), 2);
    EXPECT_GT(view->getZoomScale(), 1.5f);
    EXPECT_LE(view->getZoomScale(), 2.0f);
    touchEnded(Point(100, 200), 1);
    touchEnded(Point(300, 200), 2);
}

}  // namespace
}  // namespace engine
