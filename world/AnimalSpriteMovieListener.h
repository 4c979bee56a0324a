#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class AnimalPetSprite;
class KPXMovieClipInstance;

// Tells a pet of the end of a round of its clip (registered for "EVENT_ROUND"):
// AnimalPetSprite::movieClipFinish(name). The clip goes on. It does not hold the pet (the pet holds
// its clip, which holds this listener): the pet forgets it when it drops the listener or goes.
class AnimalSpriteMovieListener : public engine::Ref {
public:
    static AnimalSpriteMovieListener* create(AnimalPetSprite* pet, const std::string& name);

    bool onEventListener(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);
    void forgetPet() { pet_ = nullptr; }
    const std::string& getName() const { return name_; }

private:
    AnimalSpriteMovieListener(AnimalPetSprite* pet, std::string name);

    AnimalPetSprite* pet_;  // null once forgotten
    std::string name_;
};
