#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace engine {

// An action that takes no time: it acts on its first step (or when a sequence reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    void step(double dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void advanceTo(double time) override;

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

private:
    Hide() = default;
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(Point position);
    void update(float t) override;

private:
    explicit Place(Point position) : position_(position) {}
    Point position_;
};

// Removes the node from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}
    std::function<void(Node*)> function_;
};

}  // namespace engine
