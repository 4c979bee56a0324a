/*
 * Clears an obstacle for the account engine: numbers[0] is looked up first, and no standing
 * obstacle or an empty result means refusal.
 */
#include "devserver/ObstacleRules.h"

#include "model/Building.h"
#include "model/ObstacleActions.h"
#include "model/Player.h"

namespace devserver::obstaclerules {

bool clear(AccountRules::Turn& turn) {
    Building* obstacle = ObstacleActions::standing(turn.player, turn.numbers[0]);
    return obstacle && ObstacleActions::clear(turn.player, *obstacle, {}).has_value();
}

}  // namespace devserver::obstaclerules
