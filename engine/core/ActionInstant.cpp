/*
 * Actions that take effect once, in a single update(). Both step() and a parent's advanceTo() end
 * in the same done_ guard, and startWithTarget() clears it so that the action can run again. The
 * effects act on getTarget(), so an action must be started before it is advanced.
 */
#include "engine/core/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* action) {
    return static_cast<T*>(action->autorelease());
}
}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::advanceTo(double) {
    if (done_)
        return;
    // Set before update(), whose callback may advance this action again or release it.
    done_ = true;
    update(1);
}

void ActionInstant::step(double) {
    // The elapsed time is irrelevant here; the first step completes the action.
    advanceTo(0);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    getTarget()->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    getTarget()->setVisible(false);
}

Place* Place::create(Point position) {
    return autoreleased(new Place(position));
}
void Place::update(float) {
    getTarget()->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::update(float) {
    getTarget()->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
void CallFunc::update(float) {
    // A copy: the call may drop the last reference to this action.
    if (auto function = function_)
        function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}
void CallFuncN::update(float) {
    // Copied for the same reason as in CallFunc; an empty function is skipped.
    if (auto function = function_)
        function(getTarget());
}

}  // namespace engine
