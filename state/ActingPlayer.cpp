/*
 * Swaps the given player and time into the global game state in the constructor and puts the saved
 * values back in the destructor, so nested instances must end in reverse order.
 */
#include "state/ActingPlayer.h"

#include <utility>

#include "model/Player.h"
#include "state/GameData.h"

ActingPlayer::ActingPlayer(mox::Player* player, double now) {
    GameData* data = GameData::getInstance();
    // The shared pointer has no owner, so it never deletes the player, who must outlive this
    // object.
    host_ = std::exchange(data->hostPlayer_,
                          std::shared_ptr<PlayerFacts>(std::shared_ptr<PlayerFacts>(), player));
    visited_ = std::exchange(data->visitedPlayer_, nullptr);
    hostModel_ = std::exchange(data->hostModel_, player);
    visitedModel_ = std::exchange(data->visitedModel_, nullptr);
    queue_ = std::exchange(data->dataManager_, nullptr);
    now_ = std::exchange(data->actingNow_, now);
    GameData::installHostLevelSource();
}

ActingPlayer::~ActingPlayer() {
    GameData* data = GameData::getInstance();
    data->hostPlayer_ = std::move(host_);
    data->visitedPlayer_ = std::move(visited_);
    data->hostModel_ = hostModel_;
    data->visitedModel_ = visitedModel_;
    data->dataManager_ = queue_;
    data->actingNow_ = now_;
}
