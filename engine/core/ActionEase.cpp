/*
 * Eases an inner action by bending the progress passed to it; start and stop are forwarded, so
 * both actions share one target and one run.
 */
#include "engine/core/ActionEase.h"

#include <cmath>

namespace engine {

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action may have been stopped already; this avoids stopping it twice.
    if (inner_->isRunning())
        inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action finishes on exactly 1 whatever pow() rounds
    // to.
    inner_->update(t >= 1 ? 1 : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? static_cast<EaseIn*>((new EaseIn(action, rate))->autorelease()) : nullptr;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? static_cast<EaseOut*>((new EaseOut(action, rate))->autorelease()) : nullptr;
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return action ? static_cast<EaseInOut*>((new EaseInOut(action, rate))->autorelease()) : nullptr;
}

float EaseInOut::ease(float t) const {
    const float twice = t * 2;
    if (twice < 1)
        return 0.5f * std::pow(twice, rate_);
    // Mirrors the first half: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return 1 - 0.5f * std::pow(2 - twice, rate_);
}

}  // namespace engine
