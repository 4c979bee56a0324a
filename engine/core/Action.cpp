/*
 * Keeps an action's running state and turns elapsed seconds into progress for update().
 */
#include "engine/core/Action.h"

#include "engine/core/TimeEpsilon.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    running_ = true;
}

void Action::stop() {
    running_ = false;
}

void FiniteTimeAction::advanceTo(double time) {
    const double duration = getDuration();
    // Testing the duration first keeps zero out of the division below.
    if (duration <= 0 || reachedTime(time, duration)) {
        update(1);
    } else {
        update(static_cast<float>(time < 0 ? 0 : time / duration));
    }
}

}  // namespace engine
