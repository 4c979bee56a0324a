#pragma once

#include "platform/SingletonSeam.h"

// The friend lists, requests and visits. Placeholder: the singleton the shell creates and destroys at a
// restart, with the operations it calls doing nothing yet.
class FriendManager : public SingletonSeam<FriendManager> {
public:
    // Sends the queued player-summary requests (every frame once in the game).
    virtual void checkNeedReq() {}
};
