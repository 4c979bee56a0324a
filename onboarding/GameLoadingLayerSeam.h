#pragma once

#include <string>

#include "platform/Seam.h"

namespace mox {
class MoxASObject;
}

// What the log-in and server screens ask of the start-up layer that shows them (GameLoadingLayer
// implements it; the app's wiring installs the one the layer registry holds). Nothing happens while
// no start-up layer is registered.
class GameLoadingLayerSeam : public Seam<GameLoadingLayerSeam> {
public:
    // The entry at that row of the server list's "gameserver" becomes this run's server.
    virtual void serverSelect(int /*index*/) {}
    // Removes the log-in choice and runs the server choice again.
    virtual void backToSerVerList() {}
    // Command 1002: a new guest account for this device.
    virtual void createPlayer() {}
    // Command 1003: a new account bound to the social profile (kind 1 Facebook, 2 Google+).
    virtual void createPlayerByThirdPartInfo(int /*kind*/, const std::string& /*item0*/,
                                             const std::string& /*item1*/, const std::string& /*item2*/) {}
    // A log-in reply with the player record; commit saves the account when the game is entered.
    virtual void loginPlayerSucc(mox::MoxASObject* /*reply*/, bool /*commit*/) {}
    // The reply of the social account look-up that found the player.
    virtual void loginPlayerSuccByThirdPart(mox::MoxASObject* /*reply*/) {}
};
