/*
 * Keeps a maximum and a current value and turns them into the marker's place on a bar. Each setter
 * stores its value and calls refreshView, so the marker follows at once; initWith sets both before
 * a single refresh.
 */
#include "views/economy/CapacityProgressLayer.h"

#include "ui/ViewCreateHelper.h"

CapacityProgressLayer* CapacityProgressLayer::create() {
    auto* layer = new CapacityProgressLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CapacityProgressLayer::init() {
    if (!engine::Layer::init())
        return false;
    engine::Layer* bar = ViewCreateHelper::createCapacityProgress();
    addChild(bar);
    setContentSize(bar->getContentSize());
    marker_ = bar->getChildByTag(kMarkerTag);
    return true;
}

void CapacityProgressLayer::initWith(int maximum, int current) {
    maximum_ = maximum;
    current_ = current;
    refreshView();
}

void CapacityProgressLayer::changeMaxValue(int maximum) {
    maximum_ = maximum;
    refreshView();
}

void CapacityProgressLayer::changeCurValue(int current) {
    current_ = current;
    refreshView();
}

int CapacityProgressLayer::markerX(int maximum, int current) {
    if (current <= 0)
        return kEmptyX;
    // Checked before the division: a capacity of 0 counts as full.
    if (current >= maximum)
        return kFullX;
    const double span = kFullX - kEmptyX;
    // Divides as double, since an int division would give 0 below the maximum: 30 of 100 gives 0.3
    // * 145 + 20 = 63.5, cut to 63.
    return static_cast<int>(static_cast<double>(current) / maximum * span + kEmptyX);
}

void CapacityProgressLayer::refreshView() {
    if (marker_)
        marker_->setPosition(static_cast<float>(markerX(maximum_, current_)), kMarkerY);
}
