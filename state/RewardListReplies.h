#pragma once

namespace mox {
class MoxASObject;
}

// The reward letters the server sends: the whole list (the reply to 60021) and new letters it pushes
// on its own (61003), kept in the global state with their gifts on the map.
namespace rewardlistreplies {

// Replaces the letters by the payload's "rewardList" (none when it is empty or missing) and rebuilds
// the gifts.
void applyRewardList(mox::MoxASObject* payload);
// Appends each pushed letter whose key the list does not hold yet, with its gift.
void addPushedRewards(mox::MoxASObject* payload);

}  // namespace rewardlistreplies
