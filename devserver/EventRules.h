#pragma once

#include "devserver/AccountRules.h"

namespace devserver::eventrules {

// A contribution of n times the running event's items (60019): the items go, the gold and the scores
// come, by the game's own rule.
bool contribute(AccountRules::Turn& turn);
// The reward of the event's next reached phase (60020).
bool phaseReward(AccountRules::Turn& turn);

}  // namespace devserver::eventrules
