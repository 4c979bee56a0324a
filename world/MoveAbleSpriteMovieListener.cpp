/*
 * Forwards a clip event to a mover as movieClipFinish with the name given to create. The event's
 * own arguments are ignored, so the registration alone decides what gets reported. create returns
 * an autoreleased object: whoever needs it beyond the current pool must retain it.
 */
#include "world/MoveAbleSpriteMovieListener.h"

#include <utility>

#include "engine/base/RefPtr.h"
#include "world/MoveAbleSprite.h"

MoveAbleSpriteMovieListener* MoveAbleSpriteMovieListener::create(MoveAbleSprite* mover,
                                                                 const std::string& name) {
    auto* listener = new MoveAbleSpriteMovieListener(mover, name);
    listener->autorelease();
    return listener;
}

MoveAbleSpriteMovieListener::MoveAbleSpriteMovieListener(MoveAbleSprite* mover, std::string name)
    : mover_(mover), name_(std::move(name)) {}

bool MoveAbleSpriteMovieListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                                  const kpxEventExData*, _kpxContinueEventState, void*) {
    if (mover_) {
        // The mover may leave the map from here: it stays for the call.
        engine::RefPtr<MoveAbleSprite> keep(mover_);
        mover_->movieClipFinish(name_);
    }
    return true;
}
