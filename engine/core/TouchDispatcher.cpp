/*
 * Turns raw touch points into lasting touch objects and delivers them by phase to registered
 * handlers in priority order. Targeted handlers come first, one touch at a time: a claim made when
 * the touch begins decides who gets its moves and its end. What they didn't swallow then goes to
 * the standard handlers as one group. Live touches are kept from begin to end and found by id, and
 * claims are plain pointers to them, so a claim must be released before its touch is dropped.
 * Handlers may be added, removed or reprioritised from inside a callback, since delivery works on
 * a copy of the list.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/TouchDelegate.h"

namespace engine {

// One registration. The add methods set either targeted or standard, and the other stays null,
// which is how delivery tells the two kinds apart.
struct TouchDispatcher::Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    Ref* object = nullptr;  // the delegate as an engine object, held while it is called
    int priority = 0;
    unsigned long long order = 0;
    bool swallows = false;
    // Tells a running delivery, whose copied list still contains this handler, to leave its
    // delegate alone.
    bool removed = false;
    // Touches this handler answered true for or was handed. The pointers own nothing; the
    // dispatcher's live list keeps the touches alive.
    std::vector<Touch*> claimed;

    bool claims(const Touch* touch) const {
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    }
    void release(const Touch* touch) { std::erase(claimed, touch); }
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
}

// The order is given once, at registration. Moving a handler later goes through placeHandler
// directly and keeps it.
void TouchDispatcher::insertHandler(std::shared_ptr<Handler> handler) {
    handler->order = nextOrder_++;
    placeHandler(std::move(handler));
}

void TouchDispatcher::placeHandler(std::shared_ptr<Handler> handler) {
    // Lower priority first; among equals the most recently registered first.
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), handler, [](const auto& a, const auto& b) {
        // The order test is reversed to put newer ones in front: among equals with orders 3 and 1,
        // a new 4 goes first and a moved 2 goes between them.
        return a->priority < b->priority || (a->priority == b->priority && a->order > b->order);
    });
    handlers_.insert(at, std::move(handler));
}

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::findTargeted(
    const TargetedTouchDelegate* delegate) const {
    for (const auto& handler : handlers_) {
        // The null test matters: standard handlers have a null targeted pointer, and a search for
        // null would otherwise match one of them.
        if (handler->targeted && handler->targeted == delegate)
            return handler;
    }
    return nullptr;
}

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::findStandard(
    const StandardTouchDelegate* delegate) const {
    for (const auto& handler : handlers_) {
        if (handler->standard && handler->standard == delegate)
            return handler;
    }
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate)
        return;
    if (auto existing = findTargeted(delegate)) {
        // Changed in place: the touches it has claimed stay its own.
        existing->swallows = swallowsTouches;
        reprioritise(existing, priority);
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->targeted = delegate;
    // Null when the delegate isn't an engine object; then nothing is held during its calls and its
    // owner must keep it alive.
    handler->object = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    insertHandler(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate)
        return;
    if (auto existing = findStandard(delegate)) {
        reprioritise(existing, priority);
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->standard = delegate;
    handler->object = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    insertHandler(std::move(handler));
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    if (auto handler = findTargeted(delegate)) {
        // Flagged before it is erased, so a delivery in progress skips it from here on. Its claims
        // go with it, and touches it had claimed don't pass to another handler.
        handler->removed = true;
        std::erase(handlers_, handler);
    }
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    if (auto handler = findStandard(delegate)) {
        handler->removed = true;
        std::erase(handlers_, handler);
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (const auto& handler : handlers_)
        handler->removed = true;
    handlers_.clear();
}

void TouchDispatcher::setPriority(TargetedTouchDelegate* delegate, int priority) {
    if (auto handler = findTargeted(delegate))
        reprioritise(handler, priority);
}

void TouchDispatcher::reprioritise(const std::shared_ptr<Handler>& handler, int priority) {
    // An unchanged priority leaves the list alone. Otherwise the handler must come out before its
    // priority changes, because the insertion search relies on a sorted list. The caller's pointer
    // keeps it alive in between.
    if (handler->priority == priority)
        return;
    // Keeps its registration order among its new equals.
    std::erase(handlers_, handler);
    handler->priority = priority;
    placeHandler(handler);
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    return findTargeted(delegate) != nullptr;
}

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* delegate) const {
    return findStandard(delegate) != nullptr;
}

// Takes the touch from whoever claims it, then gives it to the new delegate. If that one is null
// or not registered, the touch is left with no targeted owner.
void TouchDispatcher::handOverTouch(Touch* touch, TargetedTouchDelegate* to) {
    for (const auto& handler : handlers_)
        handler->release(touch);
    if (auto handler = findTargeted(to))
        handler->claimed.push_back(touch);
}

// Finds touches that have begun and not yet finished; null for any other id.
Touch* TouchDispatcher::touchForId(int id) const {
    for (const auto& touch : live_) {
        if (touch->getID() == id)
            return touch.get();
    }
    return nullptr;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& touches) {
    dispatch(Event::Type::Began, touches);
}
void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& touches) {
    dispatch(Event::Type::Moved, touches);
}
void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& touches) {
    dispatch(Event::Type::Ended, touches);
}
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& touches) {
    dispatch(Event::Type::Cancelled, touches);
}

void TouchDispatcher::cancelAllTouches() {
    // Copied out first, as the cancel delivery erases from the live list. The current location is
    // sent again, so handlers see a movement of zero.
    std::vector<TouchPoint> points;
    for (const auto& touch : live_)
        points.push_back({touch->getID(), touch->getLocation()});
    if (!points.empty())
        touchesCancelled(points);
}

// Delivers one phase in three steps: match the points to touch objects, call the handlers, then
// forget the touches if the phase ends them. References in the local list keep the touches valid
// throughout, even if a callback causes them to leave the live list.
void TouchDispatcher::dispatch(Event::Type type, const std::vector<TouchPoint>& points) {
    const bool began = type == Event::Type::Began;
    const bool finishing = type == Event::Type::Ended || type == Event::Type::Cancelled;

    // The touches of this delivery, held until it is over.
    std::vector<RefPtr<Touch>> touches;
    for (const TouchPoint& point : points) {
        if (began) {
            if (Touch* stale = touchForId(point.id)) {  // a lost end: forget the old touch
                // Claims on the old touch go before the object does; otherwise a handler would
                // keep a pointer to freed memory. Its handlers get no end or cancel for it.
                for (const auto& handler : handlers_)
                    handler->release(stale);
                stale->markEnded();
                std::erase(live_, RefPtr<Touch>(stale));
            }
            RefPtr<Touch> touch(Touch::create(point.id, point.location));
            live_.push_back(touch);
            touches.push_back(touch);
        } else if (Touch* touch = touchForId(point.id)) {
            touch->moveTo(point.location);
            touches.push_back(touch);
        }
    }
    if (touches.empty())
        return;

    ++dispatching_;
    Event event(type);
    // Callbacks may change the handler list, which would break a loop over it. A handler added
    // during this delivery isn't in the copy and waits for the next one.
    const auto handlers = handlers_;
    std::vector<Touch*> unswallowed;
    for (const auto& touch : touches)
        unswallowed.push_back(touch.get());

    for (const auto& touch : touches) {
        // Who gets a move or an end is fixed when the delivery starts: a touch handed over during
        // it reaches its new owner from the next delivery on.
        std::vector<std::shared_ptr<Handler>> owners;
        // A beginning touch has no owner yet, so the loop below offers it to the whole list
        // instead.
        if (!began) {
            for (const auto& handler : handlers) {
                if (handler->targeted && handler->claims(touch.get()))
                    owners.push_back(handler);
            }
        }
        for (const auto& handler : began ? handlers : owners) {
            if (!handler->targeted || handler->removed)
                continue;
            // Keeps the delegate alive if its own callback removes it and drops the last other
            // reference.
            RefPtr<Ref> hold(handler->object);
            bool swallow = false;
            if (began) {
                // The removed flag is read again after the call: a handler that unregistered
                // itself while answering neither claims nor swallows. One that claims without
                // swallowing lets the loop go on, so several handlers can own the same touch.
                if (handler->targeted->touchBegan(touch.get(), &event) && !handler->removed) {
                    handler->claimed.push_back(touch.get());
                    swallow = handler->swallows;
                }
            } else {
                if (!handler->claims(touch.get()))
                    continue;  // handed over or dropped meanwhile
                // Released before the callback, so the handler no longer owns the touch while it
                // deals with the end.
                if (finishing)
                    handler->release(touch.get());
                swallow = handler->swallows;
                switch (type) {
                    case Event::Type::Moved:
                        handler->targeted->touchMoved(touch.get(), &event);
                        break;
                    case Event::Type::Ended:
                        handler->targeted->touchEnded(touch.get(), &event);
                        break;
                    default:
                        handler->targeted->touchCancelled(touch.get(), &event);
                        break;
                }
            }
            // Swallowing ends the search for this touch and hides it from the standard handlers.
            // If a handler at priority -1 claims and swallows, one at 0 is never asked. A later
            // phase repeats this through the owner's swallows setting, which may have changed
            // since.
            if (swallow) {
                std::erase(unswallowed, touch.get());
                break;
            }
        }
    }

    // Runs after the targeted handlers have dealt with the whole group. If two fingers begin
    // together and one is swallowed, the standard handlers get a list with just the other; if both
    // are, they aren't called.
    if (!unswallowed.empty()) {
        for (const auto& handler : handlers) {
            if (!handler->standard || handler->removed)
                continue;
            RefPtr<Ref> hold(handler->object);
            switch (type) {
                case Event::Type::Began:
                    handler->standard->touchesBegan(unswallowed, &event);
                    break;
                case Event::Type::Moved:
                    handler->standard->touchesMoved(unswallowed, &event);
                    break;
                case Event::Type::Ended:
                    handler->standard->touchesEnded(unswallowed, &event);
                    break;
                case Event::Type::Cancelled:
                    handler->standard->touchesCancelled(unswallowed, &event);
                    break;
            }
        }
    }
    --dispatching_;

    // Cleanup waits until the handlers have been told, so hasEnded() is still false inside their
    // callbacks. The current list is used here, not the copy, to clear claims made or handed over
    // during the delivery as well.
    if (finishing) {
        for (const auto& touch : touches) {
            for (const auto& handler : handlers_)
                handler->release(touch.get());
            touch->markEnded();
            std::erase(live_, touch);
        }
    }
}

}  // namespace engine
