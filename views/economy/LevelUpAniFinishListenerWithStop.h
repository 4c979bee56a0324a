#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;

// Holds the level-up window's clip on its last frame at the end of the first pass.
class LevelUpAniFinishListenerWithStop : public engine::Ref {
public:
    static constexpr int kHeldFrame = 39;

    static LevelUpAniFinishListenerWithStop* create();
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    LevelUpAniFinishListenerWithStop() = default;
};
