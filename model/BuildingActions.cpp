/*
 * Applies the rules for buildings and land to the player's records, from placing a building to
 * opening an area. The paid actions share one order: work out the price, test that it is held,
 * take it through ConsumeHelper or the player, then change the level, status or capacity. Placing
 * is split instead: place changes the farm and returns a Placed, and payFor later charges from
 * that record. Construction also runs in steps, with finishConstruction marking the building built
 * and openConstruction making it idle and granting its experience.
 */
#include "model/BuildingActions.h"

#include <string>

#include "engine/base/Array.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/ExpansionConfig.h"
#include "model/ExploreManager.h"
#include "model/GameConfig.h"
#include "model/GranaryConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/WarehouseConfig.h"

namespace {

// Opening land is counted on the player's records.
constexpr int kExpansionOperation = 14;

// Pays a money price at the point; false, paying nothing, when it is not held.
bool spendMoney(const mox::Player& player, int price, const engine::Point& at) {
    if (!player.checkEnoughForCID(ItemConfig::kMoney, price))
        return false;
    // The price goes over as item text, id then count: a price of 30 becomes the money id, a colon
    // and 30.
    ConsumeHelper::getInstance()->consumeMateria(
        std::to_string(ItemConfig::kMoney) + ":" + std::to_string(price), at);
    return true;
}

// Null for any kind but the two storage buildings, which nextStorageNeed reads as nothing to
// raise.
engine::Dictionary* storageTable(int kind) {
    if (kind == BuildingConfig::kGranaryId)
        return GameConfig::getConfig(GranaryConfig::kTableName);
    if (kind == BuildingConfig::kWarehouseId)
        return GameConfig::getConfig(WarehouseConfig::kTableName);
    return nullptr;
}

}  // namespace

// Only decorations pass checkCanRecyle, so a stored building of another type would not be found
// through here.
bool BuildingActions::placesFromStorage(const mox::Player& player, BuildingConfig& config) {
    return config.checkCanRecyle() && player.myRecyBuildByCid(config.gid) != nullptr;
}

// The count of placed copies, the price and the new object id come from model::hostPlayer(), not
// from the argument, so they fit only when player is that host.
std::optional<BuildingActions::Placed> BuildingActions::place(mox::Player& player, BuildingConfig& config,
                                                              int tx, int ty, int flip) {
    // This holds for stored buildings too: storage is left out of the count, so taking one out
    // adds to the number placed and must fit the limit.
    if (!config.checkCanBuild())
        return std::nullopt;
    Placed placed;
    placed.fromStorage = placesFromStorage(player, config);
    if (placed.fromStorage) {
        // Placed holds its own reference, so the building outlives its removal from the storage
        // list below. Price and drop stay null on this path.
        placed.building = player.myRecyBuildByCid(config.gid);
        player.addBuilding(placed.building.get());
        player.recyBuildList->removeObject(placed.building.get());
    } else {
        // Asked before addBuilding, because the gold grows with each copy already placed. With 100
        // gold, 50 more per copy and two copies placed, the price is 200; asked after, it would be
        // 250. payFor charges this kept dictionary and must not ask again.
        placed.price = config.getMaterial();
        if (!ConsumeHelper::getInstance()->checkMaterialEnough(placed.price.get()))
            return std::nullopt;
        // The object id is drawn in here, so a purchase that falls short on price has already
        // returned without using one.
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

// Call it once for each successful place; it does not test again whether the price is held.
void BuildingActions::payFor(mox::Player& player, const Placed& placed, const engine::Point& at) {
    BuildingConfig* config = placed.building->getConfig();
    if (placed.fromStorage || !config)
        return;
    ConsumeHelper::getInstance()->consumeMateria(placed.price.get(), at);
    // A kind with no build time starts idle and is never opened, so its experience is given now.
    // The others get theirs in openConstruction, and giving it here as well would pay it twice.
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
    // Leaving the farm can drop the last reference to the building; keep holds one until the
    // storage list has it.
    player.recyleBuilding(&building);
    player.addBuildingToRecyle(&building);
    return true;
}

bool BuildingActions::isStorage(int kind) {
    return kind == BuildingConfig::kGranaryId || kind == BuildingConfig::kWarehouseId;
}

// Rows are numbered by level. In a table of ten rows, level 9 reads row 10, while level 10 stops
// at the count.
engine::RefPtr<engine::Dictionary> BuildingActions::nextStorageNeed(const Building& building) {
    engine::Dictionary* table = storageTable(building.cid);
    // The top level, and a level whose next row is missing, go no further.
    if (!table || building.level >= static_cast<int>(table->count()))
        return nullptr;
    if (building.cid == BuildingConfig::kGranaryId) {
        GranaryConfig* row = GameConfig::getRow<GranaryConfig>(building.level + 1);
        return row ? row->getNeedMaterial() : nullptr;
    }
    WarehouseConfig* row = GameConfig::getRow<WarehouseConfig>(building.level + 1);
    return row ? row->getNeedMaterial() : nullptr;
}

BuildingActions::Outcome BuildingActions::raiseStorage(Building& building, const engine::Point& at) {
    engine::RefPtr<engine::Dictionary> need = nextStorageNeed(building);
    // One answer covers three cases: not a storage building, already at the top, or no row for the
    // next level.
    if (!need)
        return Outcome::kRefused;
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(need.get()))
        return Outcome::kShort;
    ConsumeHelper::getInstance()->consumeMateria(need.get(), at);
    building.level += 1;
    return Outcome::kDone;
}

BuildingActions::Outcome BuildingActions::buyStar(mox::Player& player, Building& building,
                                                  const engine::Point& at) {
    const int price = building.getSpeedStarNeedMoney();
    if (price <= 0)
        return Outcome::kRefused;
    if (!spendMoney(player, price, at))
        return Outcome::kShort;
    // Experience is recorded under the kind's cid rather than on this one building. At star level
    // 2 the amount is that of star 3.
    player.addBuildStarExp(building.cid, building.getStarExp(building.curStarLevel(false) + 1));
    return Outcome::kDone;
}

BuildingActions::Outcome BuildingActions::finishConstruction(mox::Player& player, Building& building,
                                                             const engine::Point& at) {
    const int price = building.needMoneyToSpeedBuildFinish();
    // With nothing left to pay, the construction finishes free and the money check is skipped.
    if (price > 0 && !spendMoney(player, price, at))
        return Outcome::kShort;
    // Built is not yet idle: the experience waits for openConstruction.
    building.status = Building::kBuilt;
    return Outcome::kDone;
}

bool BuildingActions::openConstruction(mox::Player& player, Building& building, const engine::Point& at) {
    BuildingConfig* config = building.getConfig();
    if (!config)
        return false;
    building.status = Building::kIdle;
    addBuildingExp(player, *config, at);
    // The tavern's first hire list and a site's exploration come with the opening, on both sides.
    ExploreManager::getInstance()->buildCollectFinish(&building);
    return true;
}

BuildingActions::Outcome BuildingActions::addCapacity(mox::Player& player, Building& building,
                                                      const engine::Point& at) {
    const int price = building.needMoneyToAddCapacity();
    if (price <= 0)
        return Outcome::kRefused;
    // The price is read before extCapacity changes, so the purchase is charged at the present
    // capacity.
    if (!spendMoney(player, price, at))
        return Outcome::kShort;
    building.extCapacity += 1;
    return Outcome::kDone;
}

BuildingActions::Outcome BuildingActions::repair(mox::Player& player, Building& building,
                                                 const engine::Point& at) {
    BuildingConfig* config = building.getConfig();
    if (!config || config->type != BuildingConfig::kFunctionBuilding ||
        building.status != Building::kNeedsRepair)
        return Outcome::kRefused;
    // A repair without a gold price goes straight on to the status change.
    if (config->repairNeedGold > 0) {
        if (!player.checkEnoughForCID(ItemConfig::kGold, config->repairNeedGold))
            return Outcome::kShort;
        player.useItems(ItemConfig::kGold, config->repairNeedGold, at);
    }
    // The repair is waited out as a construction, so createTime restarts from now; the old time
    // would count as time already served.
    building.status = Building::kUnderConstruction;
    building.createTime = static_cast<int>(model::now());
    return Outcome::kDone;
}

// The level is tested first, so an area that fails both tests reports kLevelLocked. A preId below
// 1 names no earlier area, and the level alone decides.
BuildingActions::Reach BuildingActions::areaReach(const mox::Player& player, const ExpansionConfig& area) {
    if (player.level < area.lockLevel)
        return Reach::kLevelLocked;
    if (area.preId >= 1 && !player.checkMapIsExpan(area.preId))
        return Reach::kDetached;
    return Reach::kReachable;
}

BuildingActions::Outcome BuildingActions::openLand(mox::Player& player, const ExpansionConfig& area,
                                                   const engine::Point& at) {
    // An area already open is turned away before any price is asked, so it cannot be paid for
    // twice.
    if (player.checkMapIsExpan(area.gid) || areaReach(player, area) != Reach::kReachable)
        return Outcome::kRefused;
    engine::RefPtr<engine::Dictionary> need = area.getNeedMaterial();
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(need.get()))
        return Outcome::kShort;
    ConsumeHelper::getInstance()->consumeMateria(need.get(), at);
    if (area.exp > 0)
        player.addExp(area.exp, at);
    player.expanMap(area.gid);
    // Openings are counted with 0 gold, unlike building purchases, and a null result means this
    // one brought no drop.
    if (engine::Dictionary* drop = player.addPlayerOptTimes(kExpansionOperation, 0))
        player.addDropItems(drop, at);
    return Outcome::kDone;
}
