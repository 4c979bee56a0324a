#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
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

// The view hidden mid-drag still forgets the finger when it lifts: the touches that follow are single
// drags, not a pinch with a finger the dispatcher has freed.
TEST_F(ScrollViewTest, TouchEndedOrCancelledWhileHiddenIsForgotten) {
    struct Case {
        bool cancel;
        bool dragged;  // the finger had moved the content before the view was hidden
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto [cancel, dragged] : cases) {
        ScrollView* view = makeView();
        view->setContentOffset(Point(-100, -100));
        touchBegan(Point(200, 200), 1);
        if (dragged)
            touchMoved(Point(220, 200), 1);
        view->setVisible(false);
        cancel ? touchCancelled(Point(220, 200), 1) : touchEnded(Point(220, 200), 1);
        drainAutoreleasePool();
        view->setVisible(true);
        for (int finger : {2, 3}) {
            const Point start = view->getContentOffset();
            touchBegan(Point(200, 200), finger);
            touchMoved(Point(210, 200), finger);
            touchMoved(Point(230, 200), finger);
            EXPECT_TRUE(view->isDragging()) << cancel << dragged << " finger " << finger;
            EXPECT_EQ(view->getContentOffset(), start + Point(20, 0))
                << cancel << dragged << " finger " << finger;
            touchEnded(Point(230, 200), finger);
            view->stopAnimatedScroll();
        }
        view->removeFromParent();
    }
}

// A window that claims touches and hands them to its list by hand, but forgets to pass the end on.
class Forwarder : public Layer {
public:
    static Forwarder* create(ScrollView* view) {
        auto* layer = new Forwarder(view);
        layer->init();
        layer->setTouchPriority(-10);
        layer->setTouchEnabled(true);
        return static_cast<Forwarder*>(layer->autorelease());
    }
    bool touchBegan(Touch* touch, Event* event) override {
        view_->touchBegan(touch, event);
        return true;
    }
    void touchMoved(Touch* touch, Event* event) override { view_->touchMoved(touch, event); }

private:
    explicit Forwarder(ScrollView* view) : view_(view) {}
    ScrollView* view_;
};

TEST_F(ScrollViewTest, ForwardedTouchWhoseEndNeverArrivesIsForgottenAtTheNextTouch) {
    ScrollView* view = makeView();
    view->setTouchEnabled(false);  // touches come only through the window
    view->setContentOffset(Point(-100, -100));
    scene()->addChild(Forwarder::create(view));
    touchBegan(Point(200, 200), 1);
    touchMoved(Point(240, 200), 1);
    touchEnded(Point(240, 200), 1);  // not passed on
    drainAutoreleasePool();
    const Point start = view->getContentOffset();
    touchBegan(Point(200, 200), 2);
    touchMoved(Point(210, 200), 2);
    touchMoved(Point(230, 200), 2);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), start + Point(20, 0));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);
}

// A handler that claimed a finger hands the live touch to the view (the shop passing a drag on):
// the view takes it in touchBegan, the dispatcher sends it the rest.
TEST_F(ScrollViewTest, LiveTouchHandedOverKeepsDraggingTheView) {
    ScrollView* view = makeView();
    view->setContentOffset(Point(-100, -100));
    scene()->addChild(Forwarder::create(view));
    touchBegan(Point(200, 200), 4);  // the shop swallows it
    TouchDispatcher* dispatcher = director()->getTouchDispatcher();
    dispatcher->handOverTouch(dispatcher->touchForId(4), view);
    touchMoved(Point(210, 200), 4);
    touchMoved(Point(240, 200), 4);
    EXPECT_EQ(view->getContentOffset(), Point(-70, -100));
    touchEnded(Point(240, 200), 4);
    EXPECT_FALSE(view->isDragging());
}

}  // namespace
}  // namespace engine
