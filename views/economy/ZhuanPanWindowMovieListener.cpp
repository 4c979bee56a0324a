/*
 * Passes a clip's round event on to the window, with the kind fixed at creation choosing which
 * step follows.
 */
#include "views/economy/ZhuanPanWindowMovieListener.h"

#include "engine/base/RefPtr.h"
#include "views/economy/ZhuanPanWindow.h"

ZhuanPanWindowMovieListener* ZhuanPanWindowMovieListener::create(ZhuanPanWindow* window, int kind) {
    auto* listener = new ZhuanPanWindowMovieListener(window, kind);
    // The caller receives no reference of its own, so whoever needs the listener longer has to
    // retain it.
    listener->autorelease();
    return listener;
}

bool ZhuanPanWindowMovieListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                                  const kpxEventExData*, _kpxContinueEventState, void*) {
    // The window replaces the clip that runs this call.
    engine::RefPtr<ZhuanPanWindow> keep(window_);
    if (kind_ == kSpin)
        window_->showOpenAniFinish();
    else
        window_->showGetAniFinish();
    return true;
}
