#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;
class RewardLetter;

// Opens the letter's texts at the end of its clip's first pass and holds the clip on the open letter.
// It does not retain the letter, whose own stage runs the clip that calls it.
class RewardLetterFinishListener : public engine::Ref {
public:
    // The open letter's frame.
    static constexpr int kOpenFrame = 34;

    static RewardLetterFinishListener* create(RewardLetter* letter);
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    explicit RewardLetterFinishListener(RewardLetter* letter) : letter_(letter) {}
    RewardLetter* letter_;
};
