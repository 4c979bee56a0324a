/*
 * Passes the clip events it receives on to its pet as movieClipFinish, with the name given at
 * creation and without reading the event's arguments; after forgetPet it does nothing with them.
 */
#include "world/AnimalSpriteMovieListener.h"

#include <utility>

#include "engine/base/RefPtr.h"
#include "world/AnimalPetSprite.h"

AnimalSpriteMovieListener* AnimalSpriteMovieListener::create(AnimalPetSprite* pet, const std::string& name) {
    auto* listener = new AnimalSpriteMovieListener(pet, name);
    // The caller must hold the listener to keep it past the pool's next drain.
    listener->autorelease();
    return listener;
}

AnimalSpriteMovieListener::AnimalSpriteMovieListener(AnimalPetSprite* pet, std::string name)
    : pet_(pet), name_(std::move(name)) {}

bool AnimalSpriteMovieListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                                const kpxEventExData*, _kpxContinueEventState, void*) {
    if (pet_) {
        // The pet may drop this listener, its clip or itself from inside the call.
        engine::RefPtr<AnimalPetSprite> keep(pet_);
        pet_->movieClipFinish(name_);
    }
    return true;
}
