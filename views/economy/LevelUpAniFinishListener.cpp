#include "views/economy/LevelUpAniFinishListener.h"

#include "engine/base/RefPtr.h"
#include "views/economy/LevelUpAni.h"

LevelUpAniFinishListener* LevelUpAniFinishListener::create(LevelUpAni* banner) {
    auto* listener = new LevelUpAniFinishListener(banner);
    listener->autorelease();
    return listener;
}

bool LevelUpAniFinishListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                               const kpxEventExData*, _kpxContinueEventState, void*) {
    // The banner removes itself, and with it the stage that runs this call.
    engine::RefPtr<LevelUpAni> keep(banner_);
    banner_->showAniFinish();
    return true;
}
