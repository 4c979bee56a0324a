/*
 * Plays one numbered clip of a shared effect movie and, for some numbers, takes the layer away
 * afterwards. init loads the movie stage, which may be missing, and showEffect creates the clip
 * instance on it. A one-pass effect ends through a listener on the clip's round event, or through
 * a timer when there is no clip; both lead to showAniFinish.
 */
#include "ui/CommandEffectLayer.h"

#include <string>

#include "engine/core/Log.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "ui/CommandEffectLayerFinishListener.h"

namespace {

constexpr const char* kRoundEvent = "EVENT_ROUND";
constexpr const char* kFinishTimerKey = "showAniFinish";

}  // namespace

bool CommandEffectLayer::init() {
    if (!CustomerLayer::init())
        return false;
    setTouchEnabled(false);
    stage_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true);
    if (stage_) {
        stage_->setPosition(0, 0);
        addChild(stage_);
    } else {
        engine::log("CommandEffectLayer: the effect movie is missing");
    }
    return true;
}

bool CommandEffectLayer::touchBegan(engine::Touch*, engine::Event*) {
    return false;
}

void CommandEffectLayer::showEffect(int n) {
    effect_ = n;
    // For n = 3 the clip is star3; without a stage there is no instance.
    KPXMovieClipInstance* instance =
        stage_ ? stage_->createMovieClipInstanceByName(kClipPrefix + std::to_string(n)) : nullptr;
    if (playsOnce(n)) {
        if (instance) {
            instance->addEventListener(kRoundEvent,
                                       kpx_event_selector(CommandEffectLayerFinishListener::onEventListener),
                                       CommandEffectLayerFinishListener::create(this));
        } else {
            // Nothing to play: a one-pass effect ends at once rather than staying for ever.
            scheduleOnce([this](float) { showAniFinish(); }, 0, kFinishTimerKey);
        }
        return;
    }
    // Only looping effects get here: -1 makes the clip repeat until the layer is removed.
    if (instance)
        instance->setRepeat(-1);
    if (n == kItemEffect)
        setContentSize(engine::Size(kItemEffectSize, kItemEffectSize));
}

void CommandEffectLayer::showAniFinish() {
    removeFromParent();
}
