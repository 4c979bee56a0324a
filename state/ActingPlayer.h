#pragma once

#include <memory>
#include <optional>

#include "engine/core/NotificationCenter.h"
#include "platform/Seam.h"

namespace mox {
class Player;
}
class DataManager;
class PlayerFacts;

// Runs the game's own rules on a player that is not the one on the screen (the server's copy of an
// account): while it lives, the host player is that player and the server clock stands at the given
// time, and the rules show, ask, post and send nothing (every seam answers its do-nothing instance,
// notifications reach no one, there is no command queue); a rule's re-publish only lets the player
// take its pending level step. Everything is put back as it was when it ends. On the thread of the
// game state, with no frame running in between.
class ActingPlayer {
public:
    ActingPlayer(mox::Player* player, double now);
    ~ActingPlayer();
    ActingPlayer(const ActingPlayer&) = delete;
    ActingPlayer& operator=(const ActingPlayer&) = delete;

private:
    SeamSilence seams_;
    engine::NotificationCenter::Silence notifications_;
    std::shared_ptr<PlayerFacts> host_;
    std::shared_ptr<PlayerFacts> visited_;
    mox::Player* hostModel_ = nullptr;
    mox::Player* visitedModel_ = nullptr;
    DataManager* queue_ = nullptr;
    std::optional<double> now_;
};
