#pragma once

#include "platform/SingletonSeam.h"

// The friend lists, requests and visits. Placeholder: the singleton the shell creates and destroys at a
// restart, with the operations it and the home screen call doing nothing yet.
class FriendManager : public SingletonSeam<FriendManager> {
public:
    // Sends the queued player-summary requests (every frame once in the game).
    virtual void checkNeedReq() {}
    // Leaves a visited farm for the player's own (the home screen's button while visiting).
    virtual void backToHomeAction() {}
};
