#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class CommandEffectLayer;
class KPXMovieClipInstance;

// Removes an effect layer when its one-pass clip ends. It does not retain the layer: the clip that
// calls it lives on the layer's own stage, so the layer is there whenever it is called, and holding
// it would keep a layer removed early alive through its own clip.
class CommandEffectLayerFinishListener : public engine::Ref {
public:
    static CommandEffectLayerFinishListener* create(CommandEffectLayer* layer);
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    explicit CommandEffectLayerFinishListener(CommandEffectLayer* layer) : layer_(layer) {}

    CommandEffectLayer* layer_;  // null once it has been removed
};
