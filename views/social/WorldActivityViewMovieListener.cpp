/*
 * Answers whatever movie clip event it is handed by sending that clip to frame 9 and stopping it
 * there, without looking at the event's name, data or state.
 */
#include "views/social/WorldActivityViewMovieListener.h"

#include "runtime/KPXMovieClipInstance.h"

WorldActivityViewMovieListener* WorldActivityViewMovieListener::create() {
    auto* listener = new WorldActivityViewMovieListener();
    listener->autorelease();
    return listener;
}

bool WorldActivityViewMovieListener::onEventListener(KPXMovieClipInstance* instance, const char*, const char*,
                                                     int, const kpxEventExData*, _kpxContinueEventState,
                                                     void*) {
    instance->gotoAndStop(kHeldFrame);
    return true;
}
