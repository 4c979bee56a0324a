/*
 * Adds the movie's stage as a child and waits for the clip's round event; a listener then calls
 * showAniFinish, which detaches the banner. A missing stage or clip takes the same exit through
 * the scheduler.
 */
#include "views/economy/LevelUpAni.h"

#include "engine/core/Log.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "views/economy/LevelUpAniFinishListener.h"

namespace {
constexpr const char* kRoundEvent = "EVENT_ROUND";
}  // namespace

bool LevelUpAni::init() {
    if (!CustomerLayer::init())
        return false;
    setContentSize({kWidth, kHeight});
    KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true);
    KPXMovieClipInstance* instance = nullptr;
    if (stage) {
        stage->setPosition(0, 0);
        addChild(stage);
        instance = stage->createMovieClipInstanceByName(kClip);
    }
    if (!instance) {
        // Without its clip the banner would never end.
        engine::log("LevelUpAni: the level-up movie is missing");
        // Init runs before the banner has a parent, so removing it on the spot would do nothing.
        scheduleOnce([this](float) { showAniFinish(); }, 0, "showAniFinish");
        return true;
    }
    instance->setRepeat(-1);
    instance->addEventListener(kRoundEvent, kpx_event_selector(LevelUpAniFinishListener::onEventListener),
                               LevelUpAniFinishListener::create(this));
    return true;
}

void LevelUpAni::showAniFinish() {
    removeFromParent();
}

bool LevelUpAni::touchBegan(engine::Touch* touch, engine::Event* event) {
    CustomerLayer::touchBegan(touch, event);
    // The base class still sees the touch, but its answer is dropped: false leaves the touch
    // unclaimed.
    return false;
}
