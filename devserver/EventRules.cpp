/*
 * Hands the two event commands to PlayerManager's own actions and turns kDone into true, every
 * other result into false.
 */
#include "devserver/EventRules.h"

#include "model/PlayerManager.h"

namespace devserver::eventrules {

bool contribute(AccountRules::Turn& turn) {
    return PlayerManager::getInstance()->putItemToSystemActivityAction(turn.numbers[0]) ==
           PlayerManager::kDone;
}

bool phaseReward(AccountRules::Turn& /*turn*/) {
    return PlayerManager::getInstance()->getSystemActivityPersonlRewardAction() == PlayerManager::kDone;
}

}  // namespace devserver::eventrules
