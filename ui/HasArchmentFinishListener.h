#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class HasArchmentFinish;
class KPXMovieClipInstance;

// Ends the achievement banner's first pass. Like the effect layer's listener it does not retain the
// banner, whose own stage runs the clip that calls it.
class HasArchmentFinishListener : public engine::Ref {
public:
    static HasArchmentFinishListener* create(HasArchmentFinish* banner);
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    explicit HasArchmentFinishListener(HasArchmentFinish* banner) : banner_(banner) {}

    HasArchmentFinish* banner_;
};
