#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

class ProgressTarget;

// An action that runs over a duration. Elapsed time is counted in double and an action counts as
// finished once it is within a microsecond of its duration: it ends exactly at its duration and what
// follows it in a sequence runs in that same frame.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Point delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Point delta) : ActionInterval(duration), delta_(delta) {}
    Point delta_;
    Point start_;
    Point previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Point position);
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, Point position) : MoveBy(duration, {}), end_(position) {}
    Point end_;
};

// End point and two control points of a cubic Bezier curve.
struct BezierConfig {
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

// Moves along a cubic Bezier curve whose points are relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}
    BezierConfig config_;
    Point start_;
};

// Moves along a cubic Bezier curve given in the parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config), absolute_(config) {}
    BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the node's scale by the factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    using ScaleTo::ScaleTo;
};

// Rotates to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}
    float end_;
    float start_ = 0;
    float delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
    float delta_;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    using FadeTo::FadeTo;
};

// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    using FadeTo::FadeTo;
};

// Drives a ProgressTarget node's percentage from its current value (or a given start) to another.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    static ProgressTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float duration, bool hasFrom, float from, float to)
        : ActionInterval(duration), hasFrom_(hasFrom), from_(from), to_(to) {}
    bool hasFrom_;
    float from_;
    float to_;
    float start_ = 0;
    ProgressTarget* progress_ = nullptr;
};

// Does nothing for a while (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    using ActionInterval::ActionInterval;
};

// Runs actions one after another. What follows an action that ends within a frame runs in that frame.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty list gives a sequence of duration 0.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create({first, second});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, double duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // start time of each action within the sequence
    std::size_t current_ = 0;     // the first action not yet finished
    bool currentStarted_ = false;
};

// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, double duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
    double elapsed_ = 0;  // within the current round
};

}  // namespace engine
