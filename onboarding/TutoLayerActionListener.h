#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;
class TutoLayer;

// Tells the tutorial layer of the end of a pass of an instruction movie (registered for
// "EVENT_ROUND"): the layer shows the movie's OK button. The clip goes on. The layer is not held: it
// lives as long as the root layer, which outlives the movie in its dialog node.
class TutoLayerActionListener : public engine::Ref {
public:
    static TutoLayerActionListener* create(int movieIndex, TutoLayer* tutoLayer);

    bool onEventListener(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);

    int movieIndex = 0;
    TutoLayer* tutoLayer = nullptr;

private:
    TutoLayerActionListener() = default;
};
