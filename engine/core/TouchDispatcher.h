#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

namespace engine {

class StandardTouchDelegate;
class TargetedTouchDelegate;

// Delivers touches to handlers in priority order (lower first; among equal priorities the most
// recently registered first). A targeted handler that claims a touch in began gets its moves and
// end; a swallowing claimer ends the search for that touch. Standard handlers then get the touches
// no swallowing claimer took. Handlers added or removed during a delivery take effect after it (a
// removed one gets nothing more); every handler that is an engine object is held while it is called.
class TouchDispatcher {
public:
    // A touch as the host reports it: finger id and location in design coordinates.
    struct TouchPoint {
        int id;
        Point location;
    };

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a handler that is already registered only changes its priority and swallow flag
    // (standard handlers: the priority); it keeps the touches it has claimed.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered handler to another priority (it keeps its registration order).
    void setPriority(TargetedTouchDelegate* delegate, int priority);
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const StandardTouchDelegate* delegate) const;

    // Hands a live touch to another targeted handler: from now on `to` gets its moves and end and
    // the previous claimer gets nothing more for it. `to` gets no began: a handler that tracks its
    // touches (a scroll or table view) is first given the touch through its own touchBegan. `to`
    // must be registered; when it is not, the touch is only taken from its previous claimer.
    void handOverTouch(Touch* touch, TargetedTouchDelegate* to);

    // Injection (host and tests).
    void touchesBegan(const std::vector<TouchPoint>& touches);
    void touchesMoved(const std::vector<TouchPoint>& touches);
    void touchesEnded(const std::vector<TouchPoint>& touches);
    void touchesCancelled(const std::vector<TouchPoint>& touches);
    // Cancels every live touch (the app goes to the background).
    void cancelAllTouches();

    // The live touch with the id, or null.
    Touch* touchForId(int id) const;
    std::size_t liveTouchCount() const { return live_.size(); }
    bool isDispatching() const { return dispatching_ > 0; }

private:
    struct Handler;
    void dispatch(Event::Type type, const std::vector<TouchPoint>& points);
    void insertHandler(std::shared_ptr<Handler> handler);
    void placeHandler(std::shared_ptr<Handler> handler);
    void reprioritise(const std::shared_ptr<Handler>& handler, int priority);
    std::shared_ptr<Handler> findTargeted(const TargetedTouchDelegate* delegate) const;
    std::shared_ptr<Handler> findStandard(const StandardTouchDelegate* delegate) const;

    std::vector<std::shared_ptr<Handler>> handlers_;  // served order
    std::vector<RefPtr<Touch>> live_;
    unsigned long long nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
