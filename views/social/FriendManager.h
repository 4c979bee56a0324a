#pragma once

#include "platform/SingletonSeam.h"

// The friend lists, requests and visits. Placeholder: the singleton the shell creates and destroys at a
// restart, with the operations it and the home screen call doing nothing yet, and the visit source the
// map reads.
class FriendManager : public SingletonSeam<FriendManager> {
public:
    // Sends the queued player-summary requests (every frame once in the game).
    virtual void checkNeedReq() {}
    // Leaves a visited farm for the player's own (the home screen's button while visiting).
    virtual void backToHomeAction() {}

    // How the next farm switch arrives: 0 at the visited farm's roadside shop, any other value at its
    // achievement board (the map centres there; at home only 1 does).
    int visitSource = 0;
};
