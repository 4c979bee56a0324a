/*
 * Moves a fruit tree through its life by changing the Building's own status, counters and times,
 * and settles the costs and rewards with the player. Ticks call grow for the unattended steps, and
 * harvest either sends the tree back to idle or withers it. A withered tree leaves that state
 * through remove, or through askForHelp followed by help. Nothing is kept between calls, so each
 * method judges the tree by its current status.
 */
#include "model/TreeActions.h"

#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SpeedUpPrice.h"

namespace {

// True also means that getConfig is not null, so callers test this first and may then use the
// config unchecked.
bool isTree(const Building& building) {
    BuildingConfig* config = building.getConfig();
    return config && config->type == BuildingConfig::kFruitTree;
}

}  // namespace

bool TreeActions::isWithered(const Building& tree) {
    return tree.status == Building::kWithered || tree.status == Building::kWaitingForHelp ||
           tree.status == Building::kWitheredForGood;
}

bool TreeActions::grow(Building& tree) {
    BuildingConfig* config = tree.getConfig();
    if (!config)
        return false;
    switch (tree.status) {
        case Building::kUnderConstruction:
            if (tree.createTime + config->buildTime > model::now())
                return false;
            tree.status = Building::kBuilt;
            return true;
        case Building::kBuilt:
            tree.status = Building::kIdle;
            return true;
        case Building::kIdle:
            tree.directProduct();
            // directProduct may leave the tree idle, so the status is compared afterwards instead
            // of reporting a step blindly.
            return tree.status != Building::kIdle;
        case Building::kProducing:
            if (tree.needTimeToProductFinish() > 0)
                return false;
            tree.status = Building::kRipe;
            return true;
        default:
            return false;
    }
}

std::optional<TreeActions::Harvest> TreeActions::harvest(mox::Player& player, Building& tree,
                                                         const engine::Point& at) {
    BuildingConfig* config = tree.getConfig();
    ItemConfig* fruit = model::itemRow(tree.productCID);
    // The order matters: config and fruit are known to exist before the capacity check reads them.
    if (!isTree(tree) || !fruit || tree.status != Building::kRipe ||
        !player.checkItemsCapacityEnough(fruit->gid, config->outNum))
        return std::nullopt;
    Harvest harvest;
    if (fruit->exp > 0) {
        player.addExp(fruit->exp, at);
        harvest.exp = fruit->exp;
    }
    player.addItems(fruit->gid, config->outNum, at);
    harvest.fruit = fruit->gid;
    harvest.count = config->outNum;
    harvest.drop = player.addPlayerOptTimes(kHarvestOperation, fruit->gid);
    model::forEachGivenDrop(harvest.drop.get(), [&](int id, int count) { player.addItems(id, count, at); });
    tree.collectNum += 1;
    // Until the collect limit is reached the tree stays ripe and can be harvested again. With 3
    // rounds allowed, a productTotal of 2 gives idle, 3 gives withered and 4 gives withered for
    // good.
    if (tree.collectNum >= tree.maxCollectTime()) {
        const int rounds = tree.productTotal, allowed = tree.maxProductTime();
        if (rounds < allowed)
            tree.status = Building::kIdle;  // the next round starts with the next growth step
        else
            tree.status = rounds == allowed ? Building::kWithered : Building::kWitheredForGood;
        harvest.withered = rounds >= allowed;
    }
    return harvest;
}

TreeActions::GrowthSpeedUp TreeActions::growthSpeedUp(const Building& tree) {
    ItemConfig* fruit = model::itemRow(tree.productCID);
    if (!fruit || fruit->speedTime <= 0)
        return {};
    // Start 1000, growth time 600 and now 1450 leave 150 seconds. An overdue fruit gives a
    // negative number, which speedUp treats as nothing to pay.
    const int left =
        static_cast<int>(static_cast<double>(tree.productTime) + fruit->curProductNeedTime() - model::now());
    return {left, speedUpPrice(left, fruit->speedTime)};
}

TreeActions::Outcome TreeActions::speedUp(mox::Player& player, Building& tree, const engine::Point& at) {
    if (!isTree(tree) || !model::itemRow(tree.productCID))
        return Outcome::kRefused;
    if (const GrowthSpeedUp speedUp = growthSpeedUp(tree); speedUp.left > 0) {
        if (!player.checkEnoughForCID(ItemConfig::kMoney, speedUp.price))
            return Outcome::kShortOfMoney;
        player.useItems(ItemConfig::kMoney, speedUp.price, at);
        // Moving the start back is the whole speed-up: in the example above 1000 becomes 850, and
        // 850 + 600 is now. The status stays as it is, and grow turns the tree ripe on a later
        // step.
        tree.productTime -= speedUp.left;
    }
    return Outcome::kDone;
}

bool TreeActions::remove(mox::Player& player, Building& tree, const engine::Point& at) {
    BuildingConfig* config = tree.getConfig();
    // The kind must name a tool (an id of at least 1), and the tree must be found on this player's
    // farm, before anything is spent.
    if (!isTree(tree) || !isWithered(tree) || config->removeTool < 1 || !player.getBuildByOid(tree.gid))
        return false;
    engine::RefPtr<engine::Dictionary> tool(engine::Dictionary::create());
    // Material dictionaries map the item id as text to a count, here a single tool.
    tool->setObject(engine::Integer::create(1), std::to_string(config->removeTool));
    ConsumeHelper* consume = ConsumeHelper::getInstance();
    if (!consume->checkMaterialEnough(tool.get()))
        return false;
    consume->consumeMateria(tool.get(), at);
    if (config->exp > 0)
        player.addExp(config->exp, at);
    player.recyleBuilding(&tree);
    return true;
}

bool TreeActions::askForHelp(Building& tree) {
    // A tree withered for good is refused here, so removal is its only way on.
    if (!isTree(tree) || tree.status != Building::kWithered)
        return false;
    tree.status = Building::kWaitingForHelp;
    return true;
}

bool TreeActions::help(mox::Player& helper, Building& tree, const engine::Point& at) {
    if (!isTree(tree) || tree.status != Building::kWaitingForHelp)
        return false;
    // The status changes before the reward, so a second helper is refused here and can only be
    // counted through countHelp. productTotal is left alone, so the tree does not regain its used
    // rounds.
    tree.status = Building::kIdle;
    countHelp(helper, tree, at);
    return true;
}

void TreeActions::countHelp(mox::Player& helper, const Building& tree, const engine::Point& at) {
    if (BuildingConfig* config = tree.getConfig()) {
        // The operation is counted under the tree kind's id, whereas harvest counts under the
        // fruit's.
        model::forEachGivenDrop(helper.addPlayerOptTimes(kHelpOperation, config->gid),
                                [&](int id, int count) { helper.addItems(id, count, at); });
    }
}

bool TreeActions::confirmHelp(Building& tree) {
    if (!isTree(tree) || tree.status != Building::kHelped)
        return false;
    tree.status = Building::kIdle;
    tree.helpTime = model::now();
    return true;
}

bool TreeActions::sendThanks(Building& tree) {
    // Clearing the name below makes a second call refuse, so a helper is thanked once.
    if (!isTree(tree) || tree.helperName.empty() ||
        (tree.status != Building::kProducing && tree.status != Building::kRipe))
        return false;
    tree.helpTime = 0;
    tree.helperName.clear();
    return true;
}
