/*
 * Shrinks a node on press and scales it back on release, with both actions under one tag so that
 * each new one replaces the one still running.
 */
#include "ui/PressScale.h"

#include "engine/core/ActionInterval.h"
#include "engine/scene/Node.h"

void PressScale::recordIfUnset(const engine::Node* node) {
    if (isRecorded())
        return;
    restX_ = node->getScaleX();
    restY_ = node->getScaleY();
}

void PressScale::press(engine::Node* node, bool recordOnlyOnce) {
    if (engine::Action* running = node->getActionByTag(kActionTag)) {
        // In mid-action the scale is not the resting one: sampling 0.9 of a resting 1.0 would make
        // the next press aim at 0.72 instead of 0.8.
        node->stopAction(running);
    } else if (!recordOnlyOnce || !isRecorded()) {
        restX_ = node->getScaleX();
        restY_ = node->getScaleY();
    }
    if (!isRecorded())
        return;
    engine::Action* shrink =
        engine::ScaleTo::create(kDuration, restX_ * kPressedFactor, restY_ * kPressedFactor);
    shrink->setTag(kActionTag);
    node->runAction(shrink);
}

void PressScale::release(engine::Node* node) {
    node->stopActionByTag(kActionTag);
    if (!isRecorded())
        return;
    engine::Action* back = engine::ScaleTo::create(kDuration, restX_, restY_);
    back->setTag(kActionTag);
    node->runAction(back);
}

void PressScale::restore(engine::Node* node) const {
    if (!isRecorded())
        return;
    node->setScaleX(restX_);
    node->setScaleY(restY_);
}
