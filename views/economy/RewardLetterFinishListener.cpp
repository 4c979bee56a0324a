/*
 * Makes autoreleased listeners that, on a clip event, reveal the letter's text layer and then stop
 * the clip on a fixed frame.
 */
#include "views/economy/RewardLetterFinishListener.h"

#include "runtime/KPXMovieClipInstance.h"
#include "views/economy/RewardLetter.h"

RewardLetterFinishListener* RewardLetterFinishListener::create(RewardLetter* letter) {
    auto* listener = new RewardLetterFinishListener(letter);
    listener->autorelease();
    return listener;
}

bool RewardLetterFinishListener::onEventListener(KPXMovieClipInstance* instance, const char*, const char*,
                                                 int, const kpxEventExData*, _kpxContinueEventState, void*) {
    letter_->showTitleView();
    // Only the freeze needs the clip; the texts appear without it.
    if (instance)
        instance->gotoAndStop(kOpenFrame);
    return true;
}
