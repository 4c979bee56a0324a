/*
 * Turns frame time into changes of a node's position, scale, rotation, opacity or progress, and
 * combines such actions in order, side by side or in rounds. step() counts elapsed seconds and
 * passes them to advanceTo(), while the simple actions change the node in update(), whose argument
 * is a fraction with 1 as the end. startWithTarget() has to come first, since it records the start
 * values that update() builds on and resets the composites' counters. The composites give their
 * children local times through advanceTo() and start and stop them themselves.
 */
#include "engine/core/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProgressTarget.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The new action has no lasting owner yet, so whoever keeps it has to retain it, as the RefPtr
// members of the composites do.
template <typename T>
T* autoreleased(T* action) {
    return static_cast<T*>(action->autorelease());
}

// Dropping nulls here lets the loops over actions_ use the entries without a check.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        if (action)
            kept.emplace_back(action);
    }
    return kept;
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

// --- ActionInterval -------------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    advanceTo(isDone() ? getDuration() : elapsed_);
}

bool ActionInterval::isDone() const {
    return reachedTime(elapsed_, getDuration());
}

// --- Moves ----------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Point delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the node's position here, or the first update() would take the
    // difference for movement by another action.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Moves by the change since the last step, so that another action moving the node adds up.
    const Point current = getTarget()->getPosition();
    // With a delta of 100 from x = 0, the update at t = 0.5 leaves x at 50. If another action then
    // pushes the node to 60, the update at t = 0.6 moves start_ to 10 and sets x to 70.
    start_ += current - previous_;
    previous_ = start_ + delta_ * t;
    getTarget()->setPosition(previous_);
}

MoveTo* MoveTo::create(float duration, Point position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The offset depends on where the node stands at the start. Movement added by other actions
    // during the run shifts the final position too.
    delta_ = end_ - target->getPosition();
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// The curve's first point is 0 because the others are offsets from start_. Unlike MoveBy, this
// overwrites position changes made between updates.
void BezierBy::update(float t) {
    auto cubic = [t](float a, float b, float c, float d) {
        const float u = 1 - t;
        return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
    };
    const Point p1 = config_.controlPoint1, p2 = config_.controlPoint2, end = config_.endPosition;
    getTarget()->setPosition(start_ + Point(cubic(0, p1.x, p2.x, end.x), cubic(0, p1.y, p2.y, end.y)));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Point from = target->getPosition();
    // Derived from absolute_ at each start, so a rerun from another position still ends at the
    // same point. The order is that of BezierConfig, end point first.
    config_ = {absolute_.endPosition - from, absolute_.controlPoint1 - from, absolute_.controlPoint2 - from};
}

// --- Scale and rotation ---------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (t >= 1) {
        getTarget()->setScaleX(startX_ + deltaX_);
        getTarget()->setScaleY(startY_ + deltaY_);
        return;
    }
    getTarget()->setScaleX(startX_ + deltaX_ * t);
    getTarget()->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // endX_ and endY_ hold factors here, so the deltas set by ScaleTo are replaced: a scale of 2
    // with factor 1.5 gives a delta of 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both angles are cut to less than a full turn before they are compared. From 350 to 10 the
    // difference is -340, which becomes +20, so the node turns on to 370 instead of going back.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_, 360.0f) - start_;
    if (delta_ > 180)
        delta_ -= 360;
    if (delta_ < -180)
        delta_ += 360;
}

void RotateTo::update(float t) {
    getTarget()->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new RotateBy(duration, deltaAngle));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced here, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    getTarget()->setRotation(start_ + delta_ * t);
}

// --- Opacity and progress -------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The clamp keeps a t outside 0 to 1 from wrapping in the narrow cast. Halfway from 255 to 0
    // the value is 127.5, which lround makes 128.
    const float value = std::clamp(lerp(start_, end_, t), 0.0f, 255.0f);
    getTarget()->setOpacity(static_cast<std::uint8_t>(t >= 1 ? end_ : std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration, 255));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration, 0));
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return autoreleased(new ProgressTo(duration, false, 0, percentage));
}

ProgressTo* ProgressTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleased(new ProgressTo(duration, true, fromPercentage, toPercentage));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for a node of another kind: update() then changes nothing, but the action still takes
    // its full duration.
    progress_ = dynamic_cast<ProgressTarget*>(target);
    start_ = hasFrom_ ? from_ : (progress_ ? progress_->getPercentage() : 0);
}

void ProgressTo::update(float t) {
    if (progress_)
        progress_->setPercentage(t >= 1 ? to_ : lerp(start_, to_, t));
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// --- Sequence -------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, double duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
    // Durations of 1, 0 and 2 give start times of 0, 1 and 1.
    double start = 0;
    for (const auto& action : actions_) {
        starts_.push_back(start);
        start += action->getDuration();
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto kept = collect(actions);
    double duration = 0;
    for (const auto& action : kept)
        duration += action->getDuration();
    return autoreleased(new Sequence(std::move(kept), duration));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only the current child can need stopping: advanceTo() has stopped the earlier ones, and the
// later ones have not been started in this run.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_ && actions_[current_]->isRunning())
        actions_[current_]->stop();
    ActionInterval::stop();
}

// Turns the fraction back into seconds, so both ways of driving the sequence share advanceTo(). At
// the end the duration is used directly, which avoids a rounded product.
void Sequence::update(float t) {
    advanceTo(t >= 1 ? getDuration() : t * getDuration());
}

// With children of 0.5, 0 and 1 seconds and a time of 0.6, the first gets 0.5 and is stopped, the
// second starts and ends at once, and the third starts and gets 0.1. Finished children are not
// reopened, so time must not run backwards within a run.
void Sequence::advanceTo(double time) {
    // Each part gets its own time; a part that reaches its end is finished and the next one starts
    // in the same step. A part may stop this sequence (a callback that stops the node's actions).
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        const double start = starts_[current_];
        if (!currentStarted_) {
            // Set before the call, so that a stop() arriving while the child starts can see it as
            // started.
            currentStarted_ = true;
            action->startWithTarget(getTarget());
        }
        const double end = start + action->getDuration();
        if (!reachedTime(time, end)) {
            action->advanceTo(time - start);
            return;
        }
        action->advanceTo(action->getDuration());
        // If the child's last step stopped this sequence, going on would start the next child for
        // a sequence that has ended.
        if (!isRunning())
            return;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// --- Spawn ----------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, double duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto kept = collect(actions);
    double duration = 0;
    for (const auto& action : kept)
        duration = std::max(duration, action->getDuration());
    return autoreleased(new Spawn(std::move(kept), duration));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i] && actions_[i]->isRunning())
            actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    advanceTo(t >= 1 ? getDuration() : t * getDuration());
}

// The children share one start: with lengths of 1 and 2 seconds and a time of 1.5, the first gets
// 1 and is stopped while the second gets 1.5. finished_ keeps later calls from advancing the first
// again.
void Spawn::advanceTo(double time) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i])
            continue;
        FiniteTimeAction* action = actions_[i].get();
        if (!reachedTime(time, action->getDuration())) {
            action->advanceTo(time);
            continue;
        }
        action->advanceTo(action->getDuration());
        if (!isRunning())
            return;
        finished_[i] = true;
        action->stop();
    }
}

// --- Repeat ---------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action)
        return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With times_ at 0 the total duration is 0 and the inner action is never started.
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_ && inner_->isRunning())
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    advanceTo(t >= 1 ? getDuration() : t * getDuration());
}

// With three rounds of 0.5 seconds, a time of 1.2 completes two and gives the third 0.2. Rounds of
// zero length all run within one call. Multiplying for each start keeps rounding errors from
// adding up.
void Repeat::advanceTo(double time) {
    const double round = inner_->getDuration();
    while (completed_ < times_) {
        const double start = round * completed_;
        if (!reachedTime(time, start + round)) {
            inner_->advanceTo(time - start);
            return;
        }
        inner_->advanceTo(round);
        if (!isRunning())
            return;
        inner_->stop();
        // Restarting records fresh start values, so an inner MoveBy goes on from where the last
        // round left the node.
        if (++completed_ < times_)
            inner_->startWithTarget(getTarget());
    }
}

// --- RepeatForever --------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action)
        return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->isRunning())
        inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    const double round = inner_->getDuration();
    elapsed_ += dt;
    // A round of zero length runs once per frame; longer rounds carry the surplus into the next.
    while (reachedTime(elapsed_, round)) {
        inner_->advanceTo(round);
        if (!isRunning())
            return;
        inner_->stop();
        // A round can count as reached just before its end, which would leave a slightly negative
        // remainder; max() holds it at 0.
        elapsed_ = round > 0 ? std::max(0.0, elapsed_ - round) : 0;
        inner_->startWithTarget(getTarget());
        // A zero round is reached again as soon as elapsed_ is 0, so without this return the loop
        // would not end.
        if (round <= 0)
            return;
    }
    inner_->advanceTo(elapsed_);
}

}  // namespace engine
