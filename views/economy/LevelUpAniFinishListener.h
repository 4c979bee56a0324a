#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;
class LevelUpAni;

// Ends the level-up banner at the end of its clip's first pass. It does not retain the banner, whose
// own stage runs the clip that calls it.
class LevelUpAniFinishListener : public engine::Ref {
public:
    static LevelUpAniFinishListener* create(LevelUpAni* banner);
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    explicit LevelUpAniFinishListener(LevelUpAni* banner) : banner_(banner) {}
    LevelUpAni* banner_;
};
