/*
 * Easing wrappers around an interval action. The base class takes over the inner action's duration
 * and passes progress through ease() to the inner update(), so a subclass supplies just a curve
 * and its rate. The create() functions return an autoreleased object, or null for a null action.
 */
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"

namespace engine {

// Runs an inner action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Reads the duration from inner, which must not be null.
    explicit ActionEase(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    // Holds a reference, so the inner action lives at least as long as its wrapper.
    RefPtr<ActionInterval> inner_;
};

// Slow start: t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

// Slow end: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

// Slow start and end.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseInOut(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace engine
