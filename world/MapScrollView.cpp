/*
 * Extends the engine's scroll view with map limits, animated zooms and stricter bookkeeping of
 * fingers. A zoom runs a move and a scale on the container together, with animating_ set until a
 * timer of the same length clears it or stopForMoveing cuts it short. Touches pass to the base
 * class, except those of a finger beyond the pinching pair, which are held in extraTouches_ and go
 * no further. The base class's touch list and this one are counted together, so both are purged of
 * ended touches before a new finger is judged.
 */
#include "world/MapScrollView.h"

#include <algorithm>

#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "world/GameMapUtil.h"

namespace {

// Scheduling and unscheduling must use the same key, or a stopped zoom's timer would later clear
// the flag of a newer zoom.
constexpr const char* kUpdateForMoveKey = "MapScrollView::updateForMove";
// The drag and the pinch take this many fingers at most; one more is claimed and kept still.
constexpr std::size_t kPinchFingers = 2;

engine::Point visibleCentre() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Point(size.width / 2, size.height / 2);
}

}  // namespace

MapScrollView* MapScrollView::create(engine::Size viewSize, engine::Node* container) {
    auto* view = new MapScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The view size is added after scaling because it is in screen units: a low x of -2000 at scale
// 0.5 with a view 800 wide gives -200.
engine::Point MapScrollView::minContainerOffset() {
    const engine::Point low = GameMapUtil::getMinPoint();
    return {low.x * container_->getScaleX() + viewSize_.width,
            low.y * container_->getScaleY() + viewSize_.height};
}

engine::Point MapScrollView::maxContainerOffset() {
    const engine::Point high = GameMapUtil::getMaxPoint();
    return {high.x * container_->getScaleX(), high.y * container_->getScaleY()};
}

engine::Point MapScrollView::minContainerOffset_1(float scale) const {
    const engine::Point low = GameMapUtil::getMinPoint();
    return {low.x * scale + viewSize_.width, low.y * scale + viewSize_.height};
}

engine::Point MapScrollView::maxContainerOffset_1(float scale) const {
    const engine::Point high = GameMapUtil::getMaxPoint();
    return {high.x * scale, high.y * scale};
}

void MapScrollView::setZoomScaleByTile(float scale, const engine::Rect& tileRect, float duration,
                                       bool centre) {
    // The running move has to stop before the offset is read below, as the new move is a
    // difference from it.
    if (animating_)
        stopForMoveing();
    // The offset that brings a map point to the origin is its scaled negative: point (400, 300) at
    // scale 2 gives (-800, -600), and a screen centre of (400, 240) then makes it (-400, -360).
    engine::Point target = GameMapUtil::getCenterPosition(tileRect) * -scale;
    if (centre)
        target = target + visibleCentre();
    // The limits of the scale the zoom ends at, not of the current one.
    const engine::Point lower = minContainerOffset_1(scale);
    const engine::Point upper = maxContainerOffset_1(scale);
    // The lower limit is applied last, so it wins if the two limits cross.
    target.x = std::max(std::min(target.x, upper.x), lower.x);
    target.y = std::max(std::min(target.y, upper.y), lower.y);
    container_->runAction(
        engine::Spawn::create({engine::MoveBy::create(duration, target - getContentOffset()),
                               engine::ScaleTo::create(duration, scale)}));
    // The timer lasts as long as the actions and marks their end; the actions themselves report
    // nothing back.
    scheduleOnce([this](float seconds) { updateForMove(seconds); }, duration, kUpdateForMoveKey);
    animating_ = true;
}

void MapScrollView::setZoomScaleByWorldPoint(float scale, const engine::Point& screen, float duration,
                                             bool centre) {
    // Stops first, so that the screen point is turned into a tile on a map that stands still.
    stopForMoveing();
    const engine::Point tile = GameMapUtil::tilePosFromLocation(screen, false);
    setZoomScaleByTile(scale, engine::Rect(tile.x, tile.y, 1, 1), duration, centre);
}

void MapScrollView::stopForMoveing() {
    if (!animating_)
        return;
    // Flag, timer and actions are ended together; a timer left behind would outlive the zoom it
    // belongs to.
    animating_ = false;
    unschedule(kUpdateForMoveKey);
    container_->stopAllActions();
}

void MapScrollView::updateForMove(float /*seconds*/) {
    animating_ = false;
}

bool MapScrollView::isExtraTouch(const engine::Touch* touch) const {
    return std::any_of(extraTouches_.begin(), extraTouches_.end(),
                       [touch](const auto& held) { return held.get() == touch; });
}

bool MapScrollView::forgetExtraTouch(const engine::Touch* touch) {
    return std::erase_if(extraTouches_, [touch](const auto& held) { return held.get() == touch; }) > 0;
}

// Needs two tracked touches, as it reads the first two entries without a test.
float MapScrollView::pinchLength() const {
    return container_->convertTouchToNodeSpace(touches_[0].get())
        .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
}

bool MapScrollView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisibleWithAncestors())
        return false;
    // Even a finger that is refused further down stops a running zoom.
    if (animating_)
        stopForMoveing();
    forgetEndedTouches();
    std::erase_if(extraTouches_, [](const auto& held) { return held->hasEnded(); });
    // Two tracked fingers still let a third in, to be held as an extra; with that one held the sum
    // is 3 and a fourth is refused.
    if (touches_.size() + extraTouches_.size() > kPinchFingers)
        return false;
    const engine::Point inContainer = container_->convertTouchToNodeSpace(touch);
    if (!viewRectInWorld().containsPoint(container_->convertToWorldSpace(inContainer)))
        return false;
    if (touches_.size() == kPinchFingers && !isTracking(touch)) {
        if (!isExtraTouch(touch))
            extraTouches_.emplace_back(touch);
        return true;
    }
    // The engine's view starts the drag or the pinch, but it refuses a second finger once the first has
    // moved: here that finger starts a pinch, and the drag's state stays as it was.
    const bool moved = touchMoved_;
    // Clearing the flag makes the base class accept the second finger; it is put back below only
    // when a pair has formed, so a first finger starts with it cleared.
    touchMoved_ = false;
    const bool taken = ScrollView::touchBegan(touch, event);
    if (touches_.size() == kPinchFingers)
        touchMoved_ = moved;
    return taken;
}

void MapScrollView::touchMoved(engine::Touch* touch, engine::Event* event) {
    if (isExtraTouch(touch))
        return;
    // Two fingers that landed on one point give no length to zoom by: the pinch starts once they part.
    if (isVisible() && isTracking(touch) && touches_.size() == kPinchFingers && !dragging_ &&
        touchLength_ <= 0) {
        // This first length becomes the reference for later moves, so the event itself zooms
        // nothing.
        touchLength_ = pinchLength();
        return;
    }
    ScrollView::touchMoved(touch, event);
}

void MapScrollView::touchEnded(engine::Touch* touch, engine::Event* event) {
    // The base class was never told of an extra finger, so it must not see its end either.
    if (forgetExtraTouch(touch))
        return;
    ScrollView::touchEnded(touch, event);
}

void MapScrollView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    if (forgetExtraTouch(touch))
        return;
    ScrollView::touchCancelled(touch, event);
}

void MapScrollView::onExit() {
    // Drops the held references, so no finger from before stays counted when the view is shown
    // again.
    extraTouches_.clear();
    ScrollView::onExit();
}
