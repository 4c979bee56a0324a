#pragma once

#include "app/SingletonSeam.h"

// The command channel to the game server. Placeholder: the singleton the shell destroys at a restart
// and asks to reconnect, doing nothing until the channel is built.
class MoxWebSocketManager : public SingletonSeam<MoxWebSocketManager> {
public:
    // Reopens the channel after the player chose to reconnect.
    virtual void reConnect() {}
};
