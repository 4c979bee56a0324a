#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;
class MoveAbleSprite;

// Tells a mover of the end of a pass of one of its clips (registered for "EVENT_ROUND"): the mover's
// movieClipFinish(name). It does not hold the mover: the mover forgets it when it goes, so a clip that
// outlives the mover calls no one.
class MoveAbleSpriteMovieListener : public engine::Ref {
public:
    static MoveAbleSpriteMovieListener* create(MoveAbleSprite* mover, const std::string& name);

    bool onEventListener(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);
    void forgetMover() { mover_ = nullptr; }
    const std::string& getName() const { return name_; }

private:
    MoveAbleSpriteMovieListener(MoveAbleSprite* mover, std::string name);

    MoveAbleSprite* mover_;  // null once the mover has gone
    std::string name_;
};
