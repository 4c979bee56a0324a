#pragma once

#include <vector>

namespace engine {

class Event;
class Touch;

// A handler that takes touches one at a time: it claims a touch by answering true in touchBegan and
// then gets that touch's moves and its end or cancel.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch, Event* event) = 0;
    virtual void touchMoved(Touch*, Event*) {}
    virtual void touchEnded(Touch*, Event*) {}
    virtual void touchCancelled(Touch*, Event*) {}
};

// A handler that gets every touch not swallowed by a targeted handler, all touches of a phase at
// once (for pinch gestures).
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void touchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void touchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void touchesCancelled(const std::vector<Touch*>&, Event*) {}
};

}  // namespace engine
