/*
 * Shows a container node through a window of fixed size and moves or scales it by touch or by
 * call. The scroll offset is simply the container's position, so dragging, gliding, animated moves
 * and zooming all end in changing that node. One tracked finger drags and two pinch; touches_,
 * dragging_ and touchMoved_ say which is going on. Lifting a finger that has dragged starts a
 * glide, which slows down frame by frame and finally calls relocateContainer() to bring the
 * content back into range. The delegate is told of scrolling through notifyScrolled().
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr const char* kDeaccelerateKey = "ScrollView::deaccelerate";
// Each frame of the glide keeps this share of the previous frame's distance; it stops below the
// minimum distance.
constexpr float kDeaccelerateRate = 0.95f;
constexpr float kDeaccelerateMinDistance = 1;
constexpr int kContainerActionTag = 0x5C0;

// The lower bound is applied last and wins when the bounds cross, which happens when the content
// is smaller than the view; std::clamp does not allow that. For a view 100 high and content 60
// high, low is 40 and high is 0, so the result is 40 and the content sits at the top of the view.
Point clampPoint(Point p, Point low, Point high) {
    return {std::max(low.x, std::min(p.x, high.x)), std::max(low.y, std::min(p.y, high.y))};
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() {
    releaseAndClear(container_);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init())
        return false;
    setSwallowsTouches(false);
    if (!container) {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Point());
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_)
        return;
    if (container_)
        removeChild(container_, true);
    // The view keeps its own reference to the container, which the destructor gives back.
    assignRetained(container_, container);
    container_->ignoreAnchorPointForPosition(false);
    // Anchored at its bottom-left corner, the container has its position equal to the scroll
    // offset, which the range calculations rely on.
    container_->setAnchorPoint(Point());
    addChild(container_);
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // Calls the base version by name, because this class's own setContentSize() resizes the
    // container instead of the view.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) {
        container_->setContentSize(size);
        // A new size changes the allowed range, so the old offset may now lie outside it.
        relocateContainer(false);
    }
}

const Size& ScrollView::getContentSize() const {
    return container_->getContentSize();
}

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// The offset at which the content's far edges meet the view's. A view 100 wide over content 300
// wide gives -200 at scale 1 and -50 at scale 0.5.
Point ScrollView::minContainerOffset() {
    const Size content = container_->getContentSize();
    return {viewSize_.width - content.width * container_->getScaleX(),
            viewSize_.height - content.height * container_->getScaleY()};
}

Point ScrollView::maxContainerOffset() {
    return {0, 0};
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // With bouncing on, the offset may leave the range; relocateContainer() brings it back once
    // the touch or glide is over.
    if (!bounceable_)
        offset = clampPoint(offset, minContainerOffset(), maxContainerOffset());
    container_->setPosition(offset);
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(Point offset, float duration) {
    // An earlier move or glide has to stop first, or both would set the container's position.
    stopAnimatedScroll();
    // The callback holds a reference to the view, so the view cannot be destroyed while the action
    // still has to call it.
    RefPtr<ScrollView> self(this);
    Action* move = Sequence::create(
        {MoveTo::create(duration, offset), CallFunc::create([self] { self->notifyScrolled(); })});
    move->setTag(kContainerActionTag);
    container_->runAction(move);
    // The offset changes on every frame of the move.
    schedule([this](float) { notifyScrolled(); }, "ScrollView::animatedScroll");
    // Ends the per-frame notifications when the move is due to finish; the callback in the
    // sequence reports the final offset.
    scheduleOnce([this](float) { unschedule("ScrollView::animatedScroll"); }, duration,
                 "ScrollView::animatedEnd");
}

void ScrollView::stopAnimatedScroll() {
    unschedule(kDeaccelerateKey);
    unschedule("ScrollView::animatedScroll");
    unschedule("ScrollView::animatedEnd");
    // Animated zooms carry the same tag, so this can stop a zoom as well as a move.
    container_->stopActionByTag(kContainerActionTag);
}

float ScrollView::getZoomScale() const {
    return container_->getScale();
}

void ScrollView::setZoomScale(float scale) {
    scale = std::clamp(scale, minScale_, maxScale_);
    // An unchanged scale returns early, so the delegate hears nothing and the offset stays.
    if (container_->getScale() == scale)
        return;
    // Zoom about the pinch centre, or the view's centre when not pinching.
    const Point centre = touchLength_ == 0 ? Point(viewSize_.width / 2, viewSize_.height / 2) : touchPoint_;
    const Point worldCentre = convertToWorldSpace(centre);
    // Remembers which point of the content lies under the centre, so that it can be put back there
    // after scaling. With the centre at x 50, the container at 0 and the scale going from 1 to 2,
    // content point 50 moves to 100, the shift is -50 and the new offset -50 shows it at 50 again.
    const Point inContainer = container_->convertToNodeSpace(worldCentre);
    container_->setScale(scale);
    const Point moved = container_->convertToWorldSpace(inContainer);
    const Point shift = convertToNodeSpace(worldCentre) - convertToNodeSpace(moved);
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
    // The delegate hears of the zoom before this correction and of the scroll that follows from
    // it.
    setContentOffset(container_->getPosition() + shift);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kAnimationDuration);
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    if (duration <= 0) {
        setZoomScale(scale);
        return;
    }
    // The action scales the container directly and not through setZoomScale(), so the limits have
    // to be applied here.
    Action* zoom = ScaleTo::create(duration, std::clamp(scale, minScale_, maxScale_));
    zoom->setTag(kContainerActionTag);
    container_->runAction(zoom);
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().applyToRect(Rect(Point(), viewSize_));
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node)
        return false;
    // A bounding box is given in the parent's space, so the parent's transform takes it to the
    // world. Without a parent the box is used as it is.
    const Rect world = node->getParent()
                           ? node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox())
                           : node->boundingBox();
    return viewRectInWorld().intersectsRect(world);
}

void ScrollView::notifyScrolled() {
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    const Point old = container_->getPosition();
    Point target = clampPoint(old, minContainerOffset(), maxContainerOffset());
    // A view limited to one axis leaves the other where it was, even if that lies outside the
    // range.
    if (direction_ == Direction::Vertical)
        target.x = old.x;
    if (direction_ == Direction::Horizontal)
        target.y = old.y;
    // Without a change there is no move and no notification.
    if (target != old)
        setContentOffset(target, animated);
}

// Runs once per frame and ignores the elapsed time, so the glide's length is counted in frames. A
// last step of 20 moves the content by 20, 19, 18.05 and so on, and the distance falls below the
// minimum after 59 calls unless something ends the glide sooner.
void ScrollView::deaccelerateScrolling(float) {
    // A finger has taken hold of the content again, so the glide gives way to it.
    if (dragging_) {
        unschedule(kDeaccelerateKey);
        return;
    }
    Point position = container_->getPosition() + scrollDistance_;
    const Point low = minContainerOffset(), high = maxContainerOffset();
    if (!bounceable_)
        position = clampPoint(position, low, high);
    scrollDistance_ = scrollDistance_ * kDeaccelerateRate;
    container_->setPosition(position);
    notifyScrolled();
    const bool outside =
        position.x < low.x || position.x > high.x || position.y < low.y || position.y > high.y;
    // A glide that leaves the range ends at once, and the animated relocation pulls the content
    // back.
    if (scrollDistance_.length() <= kDeaccelerateMinDistance || outside) {
        unschedule(kDeaccelerateKey);
        relocateContainer(true);
    }
}

void ScrollView::registerTouch() {
    // The last argument asks for touches not to be swallowed, matching initWithViewSize(), so
    // nodes inside the view can react to them too.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::isTracking(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [touch](const auto& held) { return held.get() == touch; });
}

void ScrollView::trackTouch(Touch* touch) {
    if (!isTracking(touch))
        touches_.emplace_back(touch);
}

void ScrollView::forgetTouch(const Touch* touch) {
    // The drag state is looked at only if this touch was really held; a foreign touch changes
    // nothing.
    if (std::erase_if(touches_, [touch](const auto& held) { return held.get() == touch; }) > 0)
        endDragWithoutTouches();
}

// Drops touches that ended while still held here. Left in the list, such a touch would make the
// next single finger count as the second one of a pinch.
void ScrollView::forgetEndedTouches() {
    if (std::erase_if(touches_, [](const auto& held) { return held->hasEnded(); }) > 0)
        endDragWithoutTouches();
}

void ScrollView::endDragWithoutTouches() {
    // When one finger of a pinch is lifted, dragging_ stays false, so the remaining finger moves
    // nothing until it too is lifted and a new touch begins.
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

bool ScrollView::touchBegan(Touch* touch, Event*) {
    if (!isVisibleWithAncestors())
        return false;
    forgetEndedTouches();
    // Once a drag has really moved, further fingers are refused, so a scroll does not turn into a
    // pinch halfway.
    if (touches_.size() > 2 || touchMoved_ || !viewRectInWorld().containsPoint(touch->getLocation()))
        return false;
    trackTouch(touch);
    if (touches_.size() == 1) {
        // Touching a moving view stops it under the finger, and the drag starts from rest.
        stopAnimatedScroll();
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = {};
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        // The pinch centre is kept in the view's space for setZoomScale(), but the finger distance
        // is measured in the container's space, as touchMoved() does.
        touchPoint_ =
            (convertTouchToNodeSpace(touches_[0].get()) + convertTouchToNodeSpace(touches_[1].get())) * 0.5f;
        touchLength_ = container_->convertTouchToNodeSpace(touches_[0].get())
                           .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
        dragging_ = false;
    }
    return true;
}

void ScrollView::touchMoved(Touch* touch, Event*) {
    if (!isVisible() || !isTracking(touch))
        return;
    if (touches_.size() == 1 && dragging_) {
        const Point newPoint = convertTouchToNodeSpace(touch);
        Point distance = newPoint - touchPoint_;
        // Small movements count as a tap and do not scroll. touchPoint_ is left alone, so slow
        // movement adds up until it passes the threshold.
        if (!touchMoved_ && distance.length() < kMoveThreshold)
            return;
        if (!touchMoved_)
            distance = {};  // the threshold is not part of the scroll
        // Updated on every step, even when the finger is outside the view, so the content does not
        // jump when the finger comes back in.
        touchPoint_ = newPoint;
        touchMoved_ = true;
        if (!viewRectInWorld().containsPoint(touch->getLocation()))
            return;
        if (direction_ == Direction::Vertical)
            distance.x = 0;
        if (direction_ == Direction::Horizontal)
            distance.y = 0;
        if (direction_ == Direction::None)
            distance = {};
        // The latest step is kept as the starting speed of the glide.
        scrollDistance_ = distance;
        setContentOffset(container_->getPosition() + distance);
    } else if (touches_.size() == 2 && !dragging_) {
        const float length = container_->convertTouchToNodeSpace(touches_[0].get())
                                 .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
        // The length shrinks as the container grows, so multiplying by the current scale does not
        // compound. In an unscaled view, fingers 100 apart at scale 1 that move to 200 give scale
        // 2; the next event measures 200 / 2 = 100 and again gives 2 * 100 / 100 = 2. Fingers that
        // began on one point have length 0 and are skipped to avoid dividing by it.
        if (touchLength_ > 0)
            setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void ScrollView::touchEnded(Touch* touch, Event*) {
    if (!isTracking(touch))
        return;
    // A hidden view glides nowhere, but it forgets the finger all the same.
    if (isVisible() && touches_.size() == 1) {
        if (touchMoved_) {
            schedule([this](float dt) { deaccelerateScrolling(dt); }, kDeaccelerateKey);
        } else {
            // A touch that did not drag may still have stopped a glide or ended a pinch out of
            // range, so the content is brought back.
            relocateContainer(true);
        }
    }
    // Comes last because it may clear touchMoved_, which is tested above, and dragging_, which has
    // to be false by the glide's first frame.
    forgetTouch(touch);
}

void ScrollView::touchCancelled(Touch* touch, Event*) {
    forgetTouch(touch);
}

void ScrollView::onExit() {
    // Touches in flight end for this view when it leaves the screen.
    touches_.clear();
    // Must follow the clearing, since it resets the drag state only when no touch is held.
    endDragWithoutTouches();
    Layer::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // Decided once, so that each pushed scissor is matched by exactly one pop.
    const bool clip = clippingToBounds_ && renderer && renderer->hasContext();
    if (clip) {
        // The clip rectangle needs this node's own transform included, while Layer::visit() below
        // is given the parent's.
        const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
        renderer->pushScissor(toWorld.applyToRect(Rect(Point(), viewSize_)));
    }
    Layer::visit(renderer, parentToWorld);
    if (clip)
        renderer->popScissor();
}

}  // namespace engine
