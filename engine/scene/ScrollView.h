#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

// Told when the content moves or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

// A window of viewSize onto a container node that a finger drags (one touch) or pinch-zooms (two
// touches, between the minimum and maximum scale). The content offset is the container's position;
// it stays between minContainerOffset and maxContainerOffset unless bouncing lets it overshoot
// while dragging. Children are clipped to the view (scissor). It takes touches at its priority
// without swallowing them, so buttons inside it still work.
//
// Touches handed in by hand. A window that claims touches and passes them to its list, the map grid
// feeding its scroll view, or a drag passed from one handler to another (the shop handing a finger
// to the map) gives the view a live touch like this:
//   1. call the view's touchBegan with the touch; the view takes it only when that answers true;
//   2. then either pass the touch's moves and its end or cancel on by hand, or hand the rest of it
//      over with TouchDispatcher::handOverTouch(touch, view) (the view must be registered: touch
//      enabled and running).
// Either way is safe: the view holds every touch it tracks, forgets it at its end or cancel whether
// it is visible or not, and at the next touchBegan forgets any touch that ended without its end
// being passed on (Touch::hasEnded). Leaving the screen forgets every touch.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    // Finger travel (design units) before a touch counts as a drag.
    static constexpr float kMoveThreshold = 7;
    // Animated offsets take this long.
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create(Size viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool initWithViewSize(Size viewSize, Node* container);

    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    // The container's content size (what scrolls).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Without bouncing the offset is kept within the limits.
    void setContentOffset(Point offset, bool animated = false);
    void setContentOffsetInDuration(Point offset, float duration);
    Point getContentOffset() const;
    virtual Point minContainerOffset();
    virtual Point maxContainerOffset();

    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Whether a node of the container is (partly) inside the view.
    bool isNodeVisible(Node* node) const;
    // Stops a running deceleration or animation.
    void stopAnimatedScroll();

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    void registerTouch() override;
    void onExit() override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    // Touch bookkeeping for subclasses that refine the rules of touchBegan.
    bool isTracking(const Touch* touch) const;
    // Adds the touch unless it is tracked already.
    void trackTouch(Touch* touch);
    // Forgets the touch; with none left the drag is over.
    void forgetTouch(const Touch* touch);
    // Forgets the touches whose end never reached the view.
    void forgetEndedTouches();

    ScrollView() = default;
    // The view's rectangle in world space.
    Rect viewRectInWorld() const;
    void relocateContainer(bool animated);
    void endDragWithoutTouches();
    void deaccelerateScrolling(float dt);
    virtual void notifyScrolled();

    Node* container_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    float minScale_ = 1;
    float maxScale_ = 1;
    // Touch state (subclasses such as the map's view refine the rules).
    std::vector<RefPtr<Touch>> touches_;  // held: a touch can outlive the dispatcher's interest
    Point touchPoint_;
    float touchLength_ = 0;
    Point scrollDistance_;
    bool dragging_ = false;
    bool touchMoved_ = false;
};

}  // namespace engine
