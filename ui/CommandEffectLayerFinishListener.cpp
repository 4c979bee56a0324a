/*
 * Passes the end of a clip on to the effect layer it was created with, once.
 */
#include "ui/CommandEffectLayerFinishListener.h"

#include <utility>

#include "ui/CommandEffectLayer.h"

CommandEffectLayerFinishListener* CommandEffectLayerFinishListener::create(CommandEffectLayer* layer) {
    auto* listener = new CommandEffectLayerFinishListener(layer);
    listener->autorelease();
    return listener;
}

bool CommandEffectLayerFinishListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                                       const kpxEventExData*, _kpxContinueEventState, void*) {
    // The pointer is cleared before the call, so a further event finds null and removes nothing.
    if (CommandEffectLayer* layer = std::exchange(layer_, nullptr))
        layer->showAniFinish();
    return true;
}
