// The map grid's long press: the bar that fills over a building held down, then edit mode.
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "ui/ViewCreateHelper.h"
#include "world/BuildingLayer.h"
#include "world/GridLayer.h"

namespace mox {

namespace {

constexpr const char* kShowProgressKey = "showProgress";
// The long-press bar stands right of the finger.
const engine::Point kBarOffset(30, 0);

}  // namespace

void GridLayer::showProgressSp(const engine::Point& screen) {
    hideProgressSp();
    longPressPending_ = true;
    barPosition_ = screen + kBarOffset;
    scheduleOnce([this](float seconds) { showProgress(seconds); }, kLongPressWait, kShowProgressKey);
}

void GridLayer::showProgress(float /*seconds*/) {
    if (!longPressPending_)
        return;
    longPressPending_ = false;
    progressBar_ = ViewCreateHelper::createSelectProgress(
        engine::Sequence::create({engine::ProgressTo::create(kLongPressFill, 100),
                                  engine::CallFunc::create([this] { showProgressFinish(); })}));
    progressBar_->setPosition(convertToNodeSpace(barPosition_));
    addChild(progressBar_, kProgressZ);
}

void GridLayer::showProgressFinish() {
    hideProgressSp();
    engine::RefPtr<BuildingLayer> layer = buildingUnder(touchStart_);
    if (layer && layer->canOptBuild()) {
        selected_ = layer;
        enterEditMode();
    }
}

void GridLayer::hideProgressSp() {
    if (progressBar_) {
        // The bar's own fill action may be what ends the long press.
        progressBar_->retain();
        progressBar_->autorelease();
        progressBar_->removeFromParent();
        progressBar_ = nullptr;
    }
    unschedule(kShowProgressKey);
    longPressPending_ = false;
}

}  // namespace mox
