#pragma once

#include <memory>

class PlayerFacts;
namespace mox {
class MoxASObject;
}

// How the reply dispatcher reaches the player model (player records and item grants) until the model
// itself is wired in: the model installs one implementation; without one, replies change no player.
class ReplyPlayerModel {
public:
    virtual ~ReplyPlayerModel() = default;

    // A new player from a record (the model's generateByAmf(record, null)); null when it holds none.
    virtual std::shared_ptr<PlayerFacts> readPlayer(mox::MoxASObject* record) = 0;
    // Applies a whole log-in answer to the player read from it and prepares its tree-help and
    // building lists.
    virtual void applyLogin(PlayerFacts& player, mox::MoxASObject* answer) = 0;
    // Adds count of an item id to the host player, without its fly-in.
    virtual void addItems(PlayerFacts& host, int itemId, int count) = 0;

    // The installed model (not owned), or null.
    static ReplyPlayerModel* current() { return current_; }
    static void install(ReplyPlayerModel* model) { current_ = model; }

private:
    static inline ReplyPlayerModel* current_ = nullptr;
};
