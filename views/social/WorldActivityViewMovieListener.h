#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;

// Holds a digit clip of the world event's counter on its frame 9 at the end of its first pass.
class WorldActivityViewMovieListener : public engine::Ref {
public:
    static constexpr int kHeldFrame = 9;

    static WorldActivityViewMovieListener* create();
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    WorldActivityViewMovieListener() = default;
};
