/*
 * Carries out what the player does with buildings and land, such as placing, moving, storing,
 * opening, repairing and unlocking. The operations share one path: fetch the host player, let
 * BuildingActions check and change the model, then queue the matching command and publish the
 * player. A failed step returns before the queue, often after a tip, a buy window or an
 * out-of-step report, so commands go out for changes that were made. Work that differs by kind is
 * reached through getManagetByType. Result codes differ by method: some give 1 or 0, others kDone,
 * kShort or kRefused.
 */
#include "world/BuildingManager.h"

#include <optional>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/BuildingActions.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ExpansionConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CommandEffectLayer.h"
#include "ui/GameView.h"
#include "world/AnimalBuildManager.h"
#include "world/BlockBuildManager.h"
#include "world/BuildingLayer.h"
#include "world/FunctionBuildManager.h"
#include "world/GameMapUtil.h"
#include "world/GarnishBuildManager.h"
#include "world/GridLayer.h"
#include "world/ProductBuildManager.h"
#include "world/TreeBuildManager.h"
#include "world/TuDiManager.h"

namespace {

// The star pop-up over newly opened land.
constexpr int kLandEffect = 5;

// Null when there is no GameData or it has no player. queue and publish make no such test
// themselves, so they belong after a non-null result from here.
mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

// Without a DataManager the command is dropped silently. The argument text is passed as a pointer
// into the command, so it is good only while the command lives.
void queue(const commandtext::Command& command) {
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
}

void publish(mox::Player* player) {
    GameData::getInstance()->setHostPlayer(player);
}

// Hands back kRefused so that a caller can report and leave in one statement; callers with a 1 or
// 0 result ignore it and return 0 themselves.
int outOfStep() {
    GameData::getInstance()->throwDataNoSync();
    return BuildingManager::kRefused;
}

void tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
}

void levelTip(int level) {
    TipManagerSeam::get()->showTipInfo(getLocalizedFormat("LevelUnlock1", "%d级解锁", {level}));
}

engine::Rect areaRect(const ExpansionConfig& area) {
    return {static_cast<float>(area.tx), static_cast<float>(area.ty), static_cast<float>(area.tw),
            static_cast<float>(area.th)};
}

// The level and neighbour checks a locked area passes before it may be opened, with their tips; 0
// when it passes.
int checkAreaReachable(mox::Player* player, const ExpansionConfig& area) {
    switch (BuildingActions::areaReach(*player, area)) {
        case BuildingActions::Reach::kLevelLocked:
            levelTip(area.lockLevel);
            // Both callers test this result as a condition, so kShort has to stay nonzero; a zero
            // here would let a locked area through.
            return BuildingManager::kShort;
        case BuildingActions::Reach::kDetached:
            tip("tudiNeedYuNclj", "土地需要与农场连接");
            return BuildingManager::kShort;
        case BuildingActions::Reach::kReachable:
            break;
    }
    return 0;
}

}  // namespace

// Opens the file-local helper to code outside this file, as queueCommand and publishHost do for
// theirs.
mox::Player* BuildingManager::hostPlayer() {
    return host();
}

void BuildingManager::queueCommand(const commandtext::Command& command) {
    queue(command);
}

void BuildingManager::publishHost() {
    if (mox::Player* player = host())
        publish(player);
}

void BuildingManager::Destory() {
    // The kind managers go first, each through its own Destory, in this order: crop fields, animal
    // buildings, machines, trees, decorations, function buildings, obstacles.
    TuDiManager::Destory();
    AnimalBuildManager::Destory();
    ProductBuildManager::Destory();
    TreeBuildManager::Destory();
    GarnishBuildManager::Destory();
    FunctionBuildManager::Destory();
    BlockBuildManager::Destory();
    // The base manager goes last. The qualified name is needed: a plain Destory() would call this
    // function again without end.
    SingletonSeam<BuildingManager>::Destory();
}

BuildingManager* BuildingManager::getManagetByType(int type) {
    // Every type has its own manager; any other type gets the base.
    switch (type) {
        case BuildingConfig::kCropField:
            return TuDiManager::getInstance();
        case BuildingConfig::kAnimalBuilding:
            return AnimalBuildManager::getInstance();
        case BuildingConfig::kMachine:
            return ProductBuildManager::getInstance();
        case BuildingConfig::kFruitTree:
            return TreeBuildManager::getInstance();
        case BuildingConfig::kDecoration:
            return GarnishBuildManager::getInstance();
        case BuildingConfig::kFunctionBuilding:
            return FunctionBuildManager::getInstance();
        case BuildingConfig::kObstacle:
            return BlockBuildManager::getInstance();
        default:
            return getInstance();
    }
}

BuildingLayer* BuildingManager::createBuild(Building* building) {
    BuildingConfig* config = building ? building->getConfig() : nullptr;
    if (!config)
        return nullptr;
    return getManagetByType(config->type)->createBuildInstance(config);
}

BuildingLayer* BuildingManager::createBuildByConfig(BuildingConfig* config) {
    if (!config)
        return nullptr;
    return getManagetByType(config->type)->createBuildInstance(config);
}

// create() takes neither row nor record, so a layer made here still needs initWithBuild or
// initWithBuildConfig before it has a footprint.
BuildingLayer* BuildingManager::createBuildInstance(BuildingConfig* /*config*/) {
    return BuildingLayer::create();
}

// Gives 1 when the change was made and 0 when nothing was done. The target tile and flip are read
// from the layer, so the caller must have set them there first; the record keeps its old place
// until BuildingActions changes it.
int BuildingManager::changeBuildInfo(BuildingLayer* layer, int how) {
    mox::Player* player = host();
    if (!player || !layer || !layer->getConfig())
        return 0;
    // Placing branches off before the record test below, because a building just bought has a row
    // but no record yet.
    if (how == kPlace)
        return placeBoughtBuilding(layer);
    Building* building = layer->getBuilding();
    if (!building)
        return 0;
    BuildingConfig* config = layer->getConfig();
    const engine::Point& tile = layer->getPlacementTile();
    // The cast cuts off the fraction, as the layer's own tile getters do: a placement tile of
    // (12.8, 7.3) is sent as (12, 7).
    const int tx = static_cast<int>(tile.x), ty = static_cast<int>(tile.y);
    const int flip = layer->isFlip() ? 1 : 0;
    if (how == kMove) {
        BuildingActions::move(*building, tx, ty, flip);
        queue(commandtext::moveBuilding(building->gid, tx, ty, flip));
        publish(player);
        return 1;
    }
    if (how != kStore)
        return 0;
    // A kind that may not be stored is refused before the record is touched.
    const commandtext::Command store = commandtext::storeBuilding(building->gid, tx, ty, flip);
    // The command is built before this call, so its gid is read before store works on the record,
    // and it is queued only if the store succeeds.
    if (!BuildingActions::store(*player, *building, tx, ty, flip)) {
        engine::log("Error build can no recyle %d,%d", config->gid, building->gid);
        outOfStep();
        return 0;
    }
    queue(store);
    publish(player);
    return 1;
}

// Three checks can stop this with 0 and nothing queued: the row's build limit, the price, and the
// placing itself. The config is used untested here because changeBuildInfo has already tested it,
// along with the layer and the player.
int BuildingManager::placeBoughtBuilding(BuildingLayer* layer) {
    mox::Player* player = host();
    BuildingConfig* config = layer->getConfig();
    if (!config->checkCanBuild()) {
        engine::log("error can not build %d", config->gid);
        return 0;
    }
    // A building taken from storage skips the price check. A new one needs its whole price in
    // hand, else the buy window opens and nothing is placed.
    if (!BuildingActions::placesFromStorage(*player, *config)) {
        engine::RefPtr<engine::Dictionary> price = config->getMaterial();
        if (!ConsumeHelper::getInstance()->checkMaterialEnough(price.get())) {
            WindowManagerSeam::get()->showBuyMaterial(price.get(), nullptr, true);
            return 0;
        }
    }
    const engine::Point& tile = layer->getPlacementTile();
    std::optional<BuildingActions::Placed> placed = BuildingActions::place(
        *player, *config, static_cast<int>(tile.x), static_cast<int>(tile.y), layer->isFlip() ? 1 : 0);
    if (!placed)
        return 0;
    Building* building = placed->building.get();
    // The layer takes the record first, so that getPositionForAni below works from the placed tile
    // in the record and no longer from the placement tile.
    layer->initWithBuild(building);

    // The stored case names the building's own gid and costs nothing here. The new case names the
    // table row's gid, and payment is taken only now that placing has succeeded.
    if (placed->fromStorage) {
        queue(commandtext::placeStoredBuilding(building->gid, building->tx, building->ty, building->flip));
    } else {
        queue(commandtext::placeBuilding(config->gid, building->tx, building->ty, building->flip));
        BuildingActions::payFor(*player, *placed, layer->getPositionForAni());
    }
    if (config->buildTime > 0)
        layer->showStartCreateAni();
    // The new building may have used up the row's limit, so the check is repeated: shopFocus holds
    // this row while another one can be built, otherwise 0.
    GameData::getInstance()->shopFocus = config->checkCanBuild() ? config->gid : 0;
    publish(player);
    return 1;
}

int BuildingManager::finishBuildingCreate(BuildingLayer* layer) {
    mox::Player* player = host();
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    // The tests run left to right, so openConstruction is reached only with valid pointers, and a
    // non-null building also proves that the layer exists.
    if (!player || !building || !config ||
        !BuildingActions::openConstruction(*player, *building, layer->getPositionForAni()))
        return 0;
    layer->showCreateFinishAni();
    queue(commandtext::openConstruction(building->gid));
    // The tutorial moves on only after a successful opening; a refused one has already returned.
    if (TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
    publish(player);
    return 1;
}

// Finishes the construction in the record and starts no clip. Opening the finished building is a
// separate step, finishBuildingCreate, with its own command.
int BuildingManager::speedUpBuild(BuildingLayer* layer) {
    mox::Player* player = host();
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!player || !building)
        return 0;
    if (BuildingActions::finishConstruction(*player, *building, layer->getPositionForAni()) !=
        BuildingActions::Outcome::kDone) {
        WindowManagerSeam::get()->showBuyMoneyWindows();
        return 0;
    }
    queue(commandtext::finishConstruction(building->gid));
    publish(player);
    return 1;
}

int BuildingManager::speedUpProduct(BuildingLayer* /*layer*/, int /*value*/) {
    engine::log("BuildingManager::speedUpProduct ");
    return 0;
}

int BuildingManager::addCapacity(BuildingLayer* layer) {
    mox::Player* player = host();
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!player || !building)
        return 0;
    const BuildingActions::Outcome outcome =
        BuildingActions::addCapacity(*player, *building, layer->getPositionForAni());
    // Only a shortage opens the money window; a refusal falls through to the next test and returns
    // 0 without a word.
    if (outcome == BuildingActions::Outcome::kShort)
        WindowManagerSeam::get()->showBuyMoneyWindows();
    if (outcome != BuildingActions::Outcome::kDone)
        return 0;
    queue(commandtext::addCapacity(building->gid));
    publish(player);
    return 1;
}

int BuildingManager::repairBuilding(BuildingLayer* layer) {
    mox::Player* player = host();
    Building* building = layer ? layer->getBuilding() : nullptr;
    // A missing player or building counts as a refusal and so takes the same out-of-step path. The
    // layer's position is read only when a building was found.
    const BuildingActions::Outcome outcome =
        player && building ? BuildingActions::repair(*player, *building, layer->getPositionForAni())
                           : BuildingActions::Outcome::kRefused;
    if (outcome == BuildingActions::Outcome::kRefused) {
        outOfStep();
        return 0;
    }
    if (outcome == BuildingActions::Outcome::kShort) {
        // Too little gold repairs nothing and sends nothing: the gold window is the answer.
        WindowManagerSeam::get()->showBuyGoldWindows();
        return kShort;
    }
    queue(commandtext::repairBuilding(building->gid));
    // A repair plays the same starting clip as a new construction.
    layer->showStartCreateAni();
    publish(player);
    return 1;
}

// kDone is also the answer when there is no star to buy, so it does not prove that a command was
// queued.
int BuildingManager::speedBuildStarAction(BuildingLayer* layer) {
    mox::Player* player = host();
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!player || !building)
        return kRefused;
    switch (BuildingActions::buyStar(*player, *building, layer->getPositionForAni())) {
        case BuildingActions::Outcome::kShort:
            WindowManagerSeam::get()->showBuyMoneyWindows();
            return kShort;
        case BuildingActions::Outcome::kDone:
            queue(commandtext::buyStarExp(building->gid));
            publish(player);
            return kDone;
        case BuildingActions::Outcome::kRefused:
            break;
    }
    return kDone;  // no star to buy
}

int BuildingManager::updateBuilding(Building* building) {
    mox::Player* player = host();
    if (!player || !building || !BuildingActions::isStorage(building->cid))
        return kRefused;
    // Fetched before the raise for two uses: null means the top level is reached, and otherwise it
    // is the list the buy window shows if the raise fails.
    engine::RefPtr<engine::Dictionary> need = BuildingActions::nextStorageNeed(*building);
    if (!need) {
        tip("LevelMaxLimit", "等级上限");
        return kRefused;
    }
    // There is no layer here to give a position, so the centre of the screen stands in for it.
    if (BuildingActions::raiseStorage(*building, GameMapUtil::getMapPositionInScreenCenter()) !=
        BuildingActions::Outcome::kDone) {
        WindowManagerSeam::get()->showBuyMaterial(need.get(), nullptr, true);
        return kShort;
    }
    queue(commandtext::raiseStorage(building->gid));
    publish(player);
    return kDone;
}

int BuildingManager::expansionUnlockMapAction(int areaId) {
    mox::Player* player = host();
    ExpansionConfig* area = GameConfig::getRow<ExpansionConfig>(areaId);
    // An unknown or already open area is reported as out of step, while a locked or detached one
    // gets a tip and kShort.
    if (!player || !area || player->checkMapIsExpan(areaId))
        return outOfStep();
    if (int refused = checkAreaReachable(player, *area))
        return refused;
    // One point serves both the opening and the star effect, so the two appear at the same place.
    const engine::Point centre = GameMapUtil::getCenterPosition(areaRect(*area));
    if (BuildingActions::openLand(*player, *area, centre) != BuildingActions::Outcome::kDone) {
        engine::RefPtr<engine::Dictionary> need = area->getNeedMaterial();
        WindowManagerSeam::get()->showBuyMaterial(need.get(), nullptr, true);
        return kShort;
    }
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    // The effect is optional: the land is already open by now, so without a game view or grid the
    // command is still queued.
    if (grid) {
        if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
            effect->showEffect(kLandEffect);
            effect->setPosition(centre);
            grid->addMoveAnimal(effect);
        }
    }
    queue(commandtext::openLand(areaId));
    publish(player);
    return kDone;
}

// kShort covers every case in which no window opens: no player or table, no area under the tile,
// land already open, or an area not yet reachable.
int BuildingManager::clickInUnlockArea(int x, int y) {
    mox::Player* player = host();
    engine::Dictionary* table = GameConfig::getConfig(ExpansionConfig::kTableName);
    if (!player || !table)
        return kShort;
    // The tapped tile becomes a 1 x 1 rectangle for the area test: tile (12, 7) covers 12 to 13 by
    // 7 to 8.
    const engine::Rect tile(static_cast<float>(x), static_cast<float>(y), 1, 1);
    for (const auto& entry : table->snapshot()) {
        auto* area = dynamic_cast<ExpansionConfig*>(entry.second);
        if (!area || !area->checkIsInRect(tile))
            continue;
        // The first area in table order over the tile decides.
        if (player->checkMapIsExpan(area->gid))
            return kShort;
        if (int refused = checkAreaReachable(player, *area))
            return refused;
        // Only the window is shown here. expansionUnlockMapAction does the opening and runs the
        // same checks again.
        WindowManagerSeam::get()->showExpanAreaView(area->gid);
        return kDone;
    }
    return kShort;
}
