/*
 * Looks up standing obstacles and clears one on the player's records. standing finds an obstacle
 * by its index, and clear takes the one it is handed. Both refusals in clear come before the tool
 * is spent, so an empty result means it has changed no record.
 */
#include "model/ObstacleActions.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"

Building* ObstacleActions::standing(mox::Player& player, int index) {
    player.createObstacleBuild();
    engine::Array* list = player.obstacleList.get();
    // A negative index matches nothing, not even an obstacle that carries the same negative index.
    for (std::size_t i = 0; index >= 0 && list && i < list->count(); ++i) {
        auto* obstacle = static_cast<Building*>(list->objectAtIndex(i));
        if (obstacle->obstacleIndex == index)
            return obstacle;
    }
    return nullptr;
}

std::optional<ObstacleActions::Cleared> ObstacleActions::clear(mox::Player& player, Building& obstacle,
                                                               const engine::Point& at) {
    BuildingConfig* config = obstacle.getConfig();
    if (!config || config->removeTool < 1 || !player.checkEnoughForCID(config->removeTool, 1))
        return std::nullopt;
    engine::RefPtr<Building> record(&obstacle);  // the list may hold the last reference
    Cleared cleared;
    player.useItems(config->removeTool, 1, at);
    if (config->exp > 0) {
        player.addExp(config->exp, false);
        cleared.exp = config->exp;
    }
    if (player.obstacleList && player.obstacleList->containsObject(&obstacle)) {
        player.obstacleList->removeObject(&obstacle);
        cleared.wasStanding = true;
    }
    // A negative obstacleIndex means there is no index to mark as cleared, yet the operation below
    // is still counted.
    if (obstacle.obstacleIndex >= 0)
        player.setIndexClean(obstacle.obstacleIndex);
    model::forEachGivenDrop(player.addPlayerOptTimes(kClearOperation, config->gid),
                            [&](int id, int count) { player.addItems(id, count, at); });
    return cleared;
}
