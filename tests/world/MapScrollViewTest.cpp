#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "tests/world/WorldFixture.h"
#include "world/MapScrollView.h"

namespace {

using world_test::WorldFixture;

// The map grid's scroll view over the sample world (40, 40, 60, 40): its limits at zoom 1 are the
// minimum point (-11648, -5088) and the maximum point (-5248, -1888). The grid passes touches on by
// hand, as here.
class MapScrollViewTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        view_ = makeGrid()->getScrollView();
        ASSERT_TRUE(view_);
    }

    engine::Touch* finger(int id, engine::Point at) {
        fingers_.emplace_back(engine::Touch::create(id, at));
        return fingers_.back().get();
    }
    bool began(engine::Touch* touch) { return view_->touchBegan(touch, nullptr); }
    void moved(engine::Touch* touch, engine::Point to) {
        touch->moveTo(to);
        view_->touchMoved(touch, nullptr);
    }
    void ended(engine::Touch* touch) {
        view_->touchEnded(touch, nullptr);
        touch->markEnded();
    }

    MapScrollView* view_ = nullptr;
    std::vector<engine::RefPtr<engine::Touch>> fingers_;
};

TEST_F(MapScrollViewTest, LimitsAreTheMapsPointsAtTheZoom) {
    EXPECT_EQ(GameMapUtil::getMinPoint(), engine::Point(-11648, -5088));
    EXPECT_EQ(GameMapUtil::getMaxPoint(), engine::Point(-5248, -1888));
    struct Case {
        float zoom;
        engine::Point lower, upper;
    };
    for (const Case& c :
         {Case{0.3f, {-11648 * 0.3f + 960, -5088 * 0.3f + 640}, {-5248 * 0.3f, -1888 * 0.3f}},
          Case{0.5f, {-4864, -1904}, {-2624, -944}}, Case{1.0f, {-10688, -4448}, {-5248, -1888}}}) {
        SCOPED_TRACE(c.zoom);
        view_->setZoomScale(c.zoom);
        EXPECT_EQ(view_->getZoomScale(), c.zoom);
        EXPECT_EQ(view_->minContainerOffset(), c.lower);
        EXPECT_EQ(view_->maxContainerOffset(), c.upper);
        EXPECT_EQ(view_->minContainerOffset_1(c.zoom), c.lower);
        EXPECT_EQ(view_->maxContainerOffset_1(c.zoom), c.upper);
    }
    // The zoom stays between 0.3 and 1.
    view_->setZoomScale(0.1f);
    EXPECT_EQ(view_->getZoomScale(), 0.3f);
    view_->setZoomScale(2);
    EXPECT_EQ(view_->getZoomScale(), 1.0f);
}

TEST_F(MapScrollViewTest, AnimatedZoomEndsClampedToTheTargetScalesLimits) {
    ASSERT_EQ(view_->getZoomScale(), 0.5f);
    // The world's left corner: centred it would leave the world, so the offset stops at the limit of
    // zoom 1, which the limits of zoom 0.5 would not give.
    const engine::Rect corner(40, 80, 1, 1);
    view_->setZoomScaleByTile(1.0f, corner, 0.5f, true);
    EXPECT_TRUE(view_->isAnimating());
    const engine::Point centred = GameMapUtil::getCenterPosition(corner) * -1.0f + engine::Point(480, 320);
    ASSERT_GT(centred.x, view_->maxContainerOffset_1(1).x);
    const engine::Point expected(
        view_->maxContainerOffset_1(1).x,
        std::max(std::min(centred.y, view_->maxContainerOffset_1(1).y), view_->minContainerOffset_1(1).y));
    stepSeconds(0.6);
    EXPECT_FALSE(view_->isAnimating());
    EXPECT_EQ(view_->getZoomScale(), 1.0f);
    EXPECT_NEAR(view_->getContentOffset().x, expected.x, 0.01);
    EXPECT_NEAR(view_->getContentOffset().y, expected.y, 0.01);
    EXPECT_NE(expected.x, view_->maxContainerOffset_1(0.5f).x);

    // The same onto the tile under a screen point, without centring: the tile goes to the origin.
    const engine::Point screen = GameMapUtil::getScreenPositionByTileRect(engine::Rect(70, 60, 1, 1), 1);
    view_->setZoomScaleByWorldPoint(1.0f, screen, 0.5f, false);
    stepSeconds(0.6);
    const engine::Point target = GameMapUtil::getCenterPosition(engine::Rect(70, 60, 1, 1)) * -1.0f;
    EXPECT_NEAR(view_->getContentOffset().x, std::max(std::min(target.x, -5248.f), -10688.f), 0.01);
    EXPECT_NEAR(view_->getContentOffset().y, std::max(std::min(target.y, -1888.f), -4448.f), 0.01);
}

TEST_F(MapScrollViewTest, ATouchStopsAnAnimatedZoomWhereItIs) {
    view_->setZoomScaleByTile(1.0f, engine::Rect(70, 60, 1, 1), 0.5f, true);
    stepFrames(5);
    const float reached = view_->getZoomScale();
    const engine::Point at = view_->getContentOffset();
    ASSERT_GT(reached, 0.5f);
    ASSERT_LT(reached, 1.0f);
    EXPECT_TRUE(began(finger(0, {480, 320})));
    EXPECT_FALSE(view_->isAnimating());
    stepSeconds(1);
    EXPECT_EQ(view_->getZoomScale(), reached);
    EXPECT_EQ(view_->getContentOffset(), at);
}

TEST_F(MapScrollViewTest, ASecondFingerJoiningADragStartsAPinch) {
    engine::Touch* first = finger(0, {400, 300});
    ASSERT_TRUE(began(first));
    moved(first, {420, 300});
    moved(first, {470, 300});
    EXPECT_TRUE(view_->isTouchMoved());
    const engine::Point dragged = view_->getContentOffset();

    engine::Touch* second = finger(1, {570, 300});
    EXPECT_TRUE(began(second));  // not refused because the first finger has moved
    EXPECT_FALSE(view_->isDragging());
    // The pinch is measured from where the fingers stood when the second landed.
    moved(second, {670, 300});
    EXPECT_GT(view_->getZoomScale(), 0.5f);
    moved(first, {475, 300});
    EXPECT_NE(view_->getContentOffset(), dragged);
}

TEST_F(MapScrollViewTest, AThirdFingerIsHeldStillAndAFourthRefused) {
    engine::Touch* first = finger(0, {400, 300});
    engine::Touch* second = finger(1, {500, 300});
    engine::Touch* third = finger(2, {600, 300});
    ASSERT_TRUE(began(first));
    ASSERT_TRUE(began(second));
    EXPECT_TRUE(began(third));
    EXPECT_FALSE(began(finger(3, {700, 300})));
    const float zoom = view_->getZoomScale();
    const engine::Point offset = view_->getContentOffset();
    moved(third, {900, 100});
    // With one of the pair gone the third finger still moves nothing.
    ended(first);
    moved(third, {200, 500});
    moved(third, {100, 600});
    EXPECT_EQ(view_->getZoomScale(), zoom);
    EXPECT_EQ(view_->getContentOffset(), offset);
    ended(third);
    ended(second);
    EXPECT_FALSE(view_->isDragging());
    // The next finger drags again.
    engine::Touch* next = finger(4, {400, 300});
    ASSERT_TRUE(began(next));
    moved(next, {420, 300});
    moved(next, {460, 310});
    EXPECT_NE(view_->getContentOffset(), offset);
}

TEST_F(MapScrollViewTest, APinchFromOnePointStartsWhenTheFingersPart) {
    engine::Touch* first = finger(0, {480, 320});
    engine::Touch* second = finger(1, {480, 320});
    ASSERT_TRUE(began(first));
    ASSERT_TRUE(began(second));
    moved(second, {480, 320});
    EXPECT_EQ(view_->getZoomScale(), 0.5f);
    moved(second, {580, 320});  // the pinch's length is taken here
    EXPECT_EQ(view_->getZoomScale(), 0.5f);
    moved(second, {680, 320});
    EXPECT_TRUE(std::isfinite(view_->getZoomScale()));
    EXPECT_GT(view_->getZoomScale(), 0.5f);
}

}  // namespace
