#pragma once

#include "devserver/AccountRules.h"

namespace devserver {

// The account engine's rules of the friends, the visits and the way home, and of the social account
// binding: each command edits the host's record and, where it reaches another player (a request, an
// acceptance, a removal, a like), that player's farm, and answers the current state.
class FriendRules {
public:
    // The money the binding of a social account brings, once.
    static constexpr int kBindBonusMoney = 10;
    // The most players one recommendation lists.
    static constexpr int kMaxRecommended = 10;

    // The rows of these rules, added to the engine's table.
    static const std::vector<AccountRules::Rule>& rules();
};

}  // namespace devserver
