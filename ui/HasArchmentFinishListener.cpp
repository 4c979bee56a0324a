/*
 * Passes the clip's event on to the banner's finishFirstPass, ignoring the event's name and data;
 * the banner must still be alive when the clip fires.
 */
#include "ui/HasArchmentFinishListener.h"

#include "ui/HasArchmentFinish.h"

HasArchmentFinishListener* HasArchmentFinishListener::create(HasArchmentFinish* banner) {
    auto* listener = new HasArchmentFinishListener(banner);
    listener->autorelease();
    return listener;
}

bool HasArchmentFinishListener::onEventListener(KPXMovieClipInstance* instance, const char*, const char*, int,
                                                const kpxEventExData*, _kpxContinueEventState, void*) {
    banner_->finishFirstPass(instance);
    return true;
}
