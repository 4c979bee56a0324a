#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node runs over time, stepped by the ActionManager once per frame. Create one with its
// class's create(); run it with Node::runAction (an action runs on one node at a time).
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its node and resets its progress; called when it starts running.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; it then no longer touches the node.
    virtual void stop();
    // Advances by dt seconds (the manager calls it once per frame).
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    // True between startWithTarget and stop.
    bool isRunning() const { return running_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    bool running_ = false;
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for the instant ones), driven by its progress 0..1.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    // Applies progress t in [0, 1]; 1 means finished (easing drives its inner action this way).
    virtual void update(float t) = 0;
    // Brings the action to `time` seconds after its start (time = duration means finished).
    // Sequences and repeats drive their parts this way, in double, so that a part ends exactly
    // at its duration; the default applies the progress through update().
    virtual void advanceTo(double time);

protected:
    explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}

private:
    double duration_;
};

}  // namespace engine
