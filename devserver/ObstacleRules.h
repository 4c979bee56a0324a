#pragma once

#include "devserver/AccountRules.h"

// The account engine's rule of the obstacles: 10006 clears the standing obstacle of that index in the
// farm's initial obstacles by the core's rule (model/ObstacleActions); a cleared or unknown index, or
// no removal tool held, is refused.
namespace devserver::obstaclerules {

bool clear(AccountRules::Turn& turn);

}  // namespace devserver::obstaclerules
