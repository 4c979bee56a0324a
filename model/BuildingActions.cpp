#include "model/BuildingActions.h"

#include "engine/base/Array.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/Player.h"

bool BuildingActions::placesFromStorage(const mox::Player& player, BuildingConfig& config) {
    return config.checkCanRecyle() && player.myRecyBuildByCid(config.gid) != nullptr;
}

std::optional<BuildingActions::Placed> BuildingActions::place(mox::Player& player, BuildingConfig& config,
                                                              int tx, int ty, int flip) {
    if (!config.checkCanBuild())
        return std::nullopt;
    Placed placed;
    placed.fromStorage = placesFromStorage(player, config);
    if (placed.fromStorage) {
        placed.building = player.myRecyBuildByCid(config.gid);
        player.addBuilding(placed.building.get());
        player.recyBuildList->removeObject(placed.building.get());
    } else {
        placed.price = config.getMaterial();
        if (!ConsumeHelper::getInstance()->checkMaterialEnough(placed.price.get()))
            return std::nullopt;
        placed.building = config.createBuilding();
        if (!placed.building)
            return std::nullopt;
        // Counted before the building joins the farm: its gold is that of the price just asked.
        placed.drop =
            player.addPlayerOptTimes(kBuyBuildingOperation, config.showType, config.createNeedGold());
        player.addBuilding(placed.building.get());
    }
    placed.building->tx = tx;
    placed.building->ty = ty;
    placed.building->flip = flip;
    return placed;
}

void BuildingActions::payFor(mox::Player& player, const Placed& placed, const engine::Point& at) {
    BuildingConfig* config = placed.building->getConfig();
    if (placed.fromStorage || !config)
        return;
    ConsumeHelper::getInstance()->consumeMateria(placed.price.get(), at);
    if (config->buildTime == 0)
        addBuildingExp(player, *config, at);
    if (placed.drop)
        player.addDropItems(placed.drop.get(), at);
}

void BuildingActions::addBuildingExp(mox::Player& player, const BuildingConfig& config,
                                     const engine::Point& at) {
    if (config.exp > 0 && config.type != BuildingConfig::kFruitTree)
        player.addExp(config.exp, at);
}

void BuildingActions::move(Building& building, int tx, int ty, int flip) {
    building.tx = tx;
    building.ty = ty;
    building.flip = flip;
}

bool BuildingActions::store(mox::Player& player, Building& building, int tx, int ty, int flip) {
    BuildingConfig* config = building.getConfig();
    if (!config || !config->checkCanRecyle())
        return false;
    move(building, tx, ty, flip);
    // Off the map and into the storage list, where a later purchase of the kind finds it again.
    engine::RefPtr<Building> keep(&building);
    player.recyleBuilding(&building);
    player.addBuildingToRecyle(&building);
    return true;
}
