/*
 * Carries the end of a clip's pass to the tutorial layer, with the movie number given to create.
 */
#include "onboarding/TutoLayerActionListener.h"

#include "onboarding/TutoLayer.h"

TutoLayerActionListener* TutoLayerActionListener::create(int movieIndex, TutoLayer* tutoLayer) {
    auto* listener = new TutoLayerActionListener();
    listener->movieIndex = movieIndex;
    listener->tutoLayer = tutoLayer;
    // The caller owns no reference: whoever needs the listener beyond this frame must retain it.
    listener->autorelease();
    return listener;
}

bool TutoLayerActionListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                              const kpxEventExData*, _kpxContinueEventState, void*) {
    if (tutoLayer)
        tutoLayer->movieClipFinish(movieIndex);
    return true;
}
