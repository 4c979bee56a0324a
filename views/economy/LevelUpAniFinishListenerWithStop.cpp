/*
 * Answers a clip's event by sending the clip passed in to kHeldFrame and stopping it there; the
 * listener keeps no pointer or state of its own.
 */
#include "views/economy/LevelUpAniFinishListenerWithStop.h"

#include "runtime/KPXMovieClipInstance.h"

LevelUpAniFinishListenerWithStop* LevelUpAniFinishListenerWithStop::create() {
    auto* listener = new LevelUpAniFinishListenerWithStop();
    listener->autorelease();
    return listener;
}

bool LevelUpAniFinishListenerWithStop::onEventListener(KPXMovieClipInstance* instance, const char*,
                                                       const char*, int, const kpxEventExData*,
                                                       _kpxContinueEventState, void*) {
    instance->gotoAndStop(kHeldFrame);
    return true;
}
