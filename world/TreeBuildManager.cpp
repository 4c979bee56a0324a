/*
 * Drives a tree by its building status: the tick advances growth and picks the stage to show, a
 * click opens the fitting window or settles a friend's help, and a dragged tool harvests, removes
 * or asks for help. The state changes themselves are made by TreeActions. Where it can refuse, the
 * command is sent only after it has accepted. The returned code tells the caller whether something
 * was done and whether a drag should stop. The last tree and time of operation are remembered
 * between calls to hold back repeats.
 */
#include "world/TreeBuildManager.h"

#include <algorithm>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "model/TreeActions.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"
#include "world/TreeBuildLayer.h"

namespace {

// The removal gate opens its purchase window with the fly-in of what is bought.
constexpr int kAnimatedPurchase = 1;

// The helper's name as the player's friend list knows it.
std::string helperShownName(const mox::Player& player, const std::string& helper) {
    // The unknown name covers an empty helper, a player without a friend list and a helper who is
    // not a friend. The order matters, as friendInfo must be tested before it is used.
    if (helper.empty() || !player.friendInfo || !player.friendInfo->checkIsFriend(helper))
        return TreeBuildManager::kUnknownHelper;
    SimplePlayerInfo* info = player.getSimpleFriendInfo(helper);
    // A friend without a shown name appears under the helper string itself.
    return info && !info->showName.empty() ? info->showName : helper;
}

}  // namespace

BuildingLayer* TreeBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return TreeBuildLayer::create();
}

void TreeBuildManager::tick(BuildingLayer* layer, float /*seconds*/) {
    // A null layer gives a null cast, building and config, so the one test below covers a missing
    // layer, a layer of another kind and a layer without its data.
    auto* tree = dynamic_cast<TreeBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!tree || !building || !config)
        return;
    const bool visiting = kindsupport::isVisiting();
    switch (building->status) {
        case Building::kUnderConstruction:
        case Building::kBuilt:
        case Building::kIdle:
            // The result is not used and no stage is chosen here; the clip follows once a tick
            // finds the tree in one of the states below.
            TreeActions::grow(*building);
            break;
        case Building::kProducing:
            if (!visiting) {
                // Asked on every tick of a growing tree at home, so the badge goes soon after the
                // thanks are no longer due, without the click handler having to remove it.
                if (building->canSendThanksToHelper())
                    tree->showHelperLayer();
                else
                    tree->hideHelperLayer();
            }
            buildingInProducting(tree);
            break;
        case Building::kRipe:
            buildingInProductFinish(tree);
            break;
        case Building::kWithered:
        case Building::kWitheredForGood:
            tree->showStageImage(TreeBuildLayer::kWitheredStage);
            break;
        case Building::kWaitingForHelp:
            tree->showStageImage(TreeBuildLayer::kWitheredStage);
            tree->showNeedHelpSp();
            break;
        // The owner has not yet confirmed the help: the tree shows its first growth stage and, at
        // home, the badge, until a click reaches treeHelpComfirmAction.
        case Building::kHelped:
            tree->hideNeedHelpSp();
            if (!visiting)
                tree->showHelperLayer();
            tree->showStageImage(1);
            break;
        default:
            break;
    }
}

// When grow returns true the picture is left alone for this tick, and the next tick chooses by the
// status it then finds. Otherwise food stage 2 shows "wait2" and food stage 5 is cut to 3,
// "wait3".
void TreeBuildManager::buildingInProducting(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    // A fruit with more growth stages than three names shows the last of them.
    if (!TreeActions::grow(*building))
        layer->showStageImage(std::min(building->getFoodStage(), TreeBuildLayer::kLastGrowthStage));
}

void TreeBuildManager::buildingInProductFinish(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    // 4 or more harvests left: "harvest"; then "harvest1" to "harvest3" for the last three.
    const int left = std::max(1, building->maxCollectTime() - building->collectNum);
    // Counting back from the withered stage, 8, gives 5 "harvest1" for three left and 7 "harvest3"
    // for one left. The lower bound of 1 on the count matters: with 0 left the result would be 8,
    // the withered picture, on a tree that is still ripe. From 5 left upwards the subtraction
    // would fall into the growth stages, so the ripe stage is used instead.
    layer->showStageImage(left < 5 ? TreeBuildLayer::kWitheredStage - left : TreeBuildLayer::kRipeStage);
}

void TreeBuildManager::onClick(BuildingLayer* layer, const engine::Point& /*touch*/) {
    auto* tree = dynamic_cast<TreeBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!tree || !building || !config)
        return;
    if (kindsupport::isVisiting()) {
        // A visitor can act on a tree in this one state. Other clicks end here, without sound or
        // window.
        if (building->status == Building::kWaitingForHelp)
            treeHelpAction(tree);
        return;
    }
    tree->playNormalClickSound(0);
    HomeLayer* home = kindsupport::home();
    // The tools offered for a status must agree with those optByItemConfig accepts for it: a tool
    // listed here but not handled there would be dragged without effect.
    switch (building->status) {
        case Building::kUnderConstruction:
            if (home)
                home->showBuildCreateTime(layer);
            break;
        case Building::kProducing:
            // Thanks that are due come before the window: the click sends them, and the window
            // opens on a later click once they are no longer due. The ripe state follows the same
            // order.
            if (building->canSendThanksToHelper())
                sendThanksAction(tree);
            else if (home)
                home->showBuildCreateTime(layer);
            break;
        case Building::kRipe:
            if (building->canSendThanksToHelper())
                sendThanksAction(tree);
            else if (home)
                home->showOperateLayer(layer, kindsupport::itemRows({config->tool}), 0);
            break;
        case Building::kWithered:
            if (home)
                home->showOperateLayer(
                    layer, kindsupport::itemRows({config->removeTool, ItemConfig::kAskForHelp}), 0);
            break;
        case Building::kWaitingForHelp:
        case Building::kWitheredForGood:
            if (home)
                home->showOperateLayer(layer, kindsupport::itemRows({config->removeTool}), 0);
            break;
        case Building::kHelped:
            treeHelpComfirmAction(tree);
            break;
        default:
            break;
    }
}

int TreeBuildManager::optByItemConfig(BuildingLayer* layer, ItemConfig* item, int /*unused*/) {
    auto* tree = dynamic_cast<TreeBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!tree || !building || !config || !item || !kindsupport::host())
        return kNothingDone;
    const double now = GameData::getInstance()->secondNow();
    // A drag can report the same tree many times in a row, so a repeat within kRepeatSeconds is
    // dropped. Another tree passes at once, which lets a drag run along a row of trees. Only the
    // last tree is remembered: going from A to B and back to A passes even within that time.
    if (building->gid == lastTree_ && now - lastOperationTime_ < kRepeatSeconds)
        return kNothingDone;
    // Noted before the status is looked at, so an attempt that does nothing also starts the wait.
    // A dropped repeat does not extend it.
    lastOperationTime_ = now;
    lastTree_ = building->gid;
    switch (building->status) {
        case Building::kRipe:
            // Only the harvest tool harvests: a removal tool dragged on past a ripe tree does not.
            return item->gid == config->tool ? collectTreeFood(tree) : kNothingDone;
        case Building::kWithered:
            if (item->gid == config->removeTool) {
                // The result is ignored and the drag stops either way, because the removal may
                // still be waiting for a purchase.
                removeBuilding(tree);
                return kStopDrag;
            }
            return item->gid == ItemConfig::kAskForHelp ? needHelpAction(tree) : kNothingDone;
        case Building::kWaitingForHelp:
        case Building::kWitheredForGood:
            if (item->gid != config->removeTool)
                return kNothingDone;
            removeBuilding(tree);
            return kStopDrag;
        default:
            return kNothingDone;
    }
}

int TreeBuildManager::collectTreeFood(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    BuildingConfig* config = layer->getConfig();
    mox::Player* player = kindsupport::host();
    // A fruit without a row of its own is neither shown nor sent.
    ItemConfig* fruit = model::itemRow(building->productCID);
    if (!fruit || !player)
        return kNothingDone;
    // Asked before the harvest, so a full storage leaves the tree and its harvest count untouched.
    if (!GameData::getInstance()->checkCapacityEnough(fruit->gid, config->outNum, true))
        return kStopDrag;  // the storage window is open
    const std::optional<TreeActions::Harvest> harvest =
        TreeActions::harvest(*player, *building, layer->getPositionForAni());
    if (!harvest)
        return kNothingDone;
    kindsupport::send(commandtext::harvestTree(building->gid));
    kindsupport::publish();
    // The harvest that withers the tree ends the drag, since the tool in hand has no more use on
    // it.
    return harvest->withered ? kStopDrag : kOperated;
}

int TreeBuildManager::speedUpProduct(BuildingLayer* layer, int /*unused*/) {
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = kindsupport::host();
    if (!building || !player)
        return kNothingDone;
    // Only kDone leaves the switch and reaches the publish and the command. Lack of money opens
    // the purchase window, and the speed-up is not resumed from here afterwards: the player has to
    // ask again.
    switch (TreeActions::speedUp(*player, *building, layer->getPositionForAni())) {
        case TreeActions::Outcome::kShortOfMoney:
            WindowManagerSeam::get()->showBuyMoneyWindows();
            return kNothingDone;
        case TreeActions::Outcome::kRefused:
            return kNothingDone;
        case TreeActions::Outcome::kDone:
            break;
    }
    kindsupport::publish();
    kindsupport::send(commandtext::speedUpTree(building->gid));
    return kOperated;
}

int TreeBuildManager::removeBuilding(TreeBuildLayer* layer) {
    BuildingConfig* config = layer->getConfig();
    // A tool number below 1 means the tree has no removal tool, so there is nothing to charge and
    // the removal is refused.
    if (!config || config->removeTool < 1) {
        GameData::getInstance()->throwDataNoSync();
        return kNothingDone;
    }
    engine::RefPtr<engine::Dictionary> need = kindsupport::oneItem(config->removeTool, 1);
    // The gate may call back after a purchase: by then the tree may be gone, revived or on a farm no
    // longer shown.
    kindsupport::DeferredTarget target(layer);
    // The target is captured by value because the callback can outlive this call. The layer
    // pointer of the outer function is not captured, as it may be stale by then.
    auto remove = [target](int answer) {
        // Fetched first but not used until stillShown has been checked below.
        Building* tree = target.building();
        mox::Player* player = kindsupport::host();
        if (answer < 1 || !player || !target.stillShown())
            return;
        // The target was made from a TreeBuildLayer, so the cast needs no check at run time.
        auto* layer = static_cast<TreeBuildLayer*>(target.layer());
        if (!TreeActions::remove(*player, *tree, layer->getPositionForAni()))
            return;
        // The grid lets go of the tree at once, while the layer stays to play its removal, which
        // starts only after a delay.
        if (mox::GridLayer* grid = kindsupport::grid())
            grid->removeBuild(layer);
        kindsupport::send(commandtext::removeTree(tree->gid));
        kindsupport::publish();
        layer->showRemoveAction();
    };
    // The code returned is the gate's own; the removal may not have happened yet when it arrives.
    return ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(need.get(), remove, kAnimatedPurchase,
                                                                        false);
}

int TreeBuildManager::needHelpAction(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    if (!TreeActions::askForHelp(*building)) {
        GameData::getInstance()->throwDataNoSync();
        return kNothingDone;
    }
    // The sign is not drawn here: the tick shows it when it finds the tree waiting for help.
    kindsupport::send(commandtext::askTreeHelp(building->gid));
    return kOperated;
}

int TreeBuildManager::treeHelpAction(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    mox::Player* player = kindsupport::host();
    // The conditions onClick has tested are tested again, so the method holds them for other
    // callers too. Here player is the visitor who helps and shown is the owner of the farm.
    if (!kindsupport::isVisiting() || !shown || !player || building->status != Building::kWaitingForHelp) {
        GameData::getInstance()->throwDataNoSync();
        return kNothingDone;
    }
    // The farm's uuid came from the server: one that could add a field to the command is not sent.
    if (!commandtext::isSafeField(shown->uuid)) {
        engine::log("TreeBuildManager::treeHelpAction refused uuid");
        return kNothingDone;
    }
    // Runs after the uuid check, so a refused uuid changes neither the tree nor the player.
    TreeActions::help(*player, *building, layer->getPositionForAni());
    // Hidden now rather than on the next tick, so the sign goes with the click.
    layer->hideNeedHelpSp();
    kindsupport::send(commandtext::helpTree(building->gid, shown->uuid));
    return kOperated;
}

int TreeBuildManager::treeHelpComfirmAction(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    // Confirming fails when the building is not in a state that allows it; then no command goes
    // out.
    if (!TreeActions::confirmHelp(*building)) {
        GameData::getInstance()->throwDataNoSync();
        return kNothingDone;
    }
    kindsupport::send(commandtext::confirmTreeHelp(building->gid));
    return kOperated;
}

int TreeBuildManager::sendThanksAction(TreeBuildLayer* layer) {
    Building* building = layer->getBuilding();
    mox::Player* player = kindsupport::host();
    if (!player)
        return kNothingDone;
    kindsupport::send(commandtext::thankTreeHelper(building->gid));
    // The name is read before sendThanks changes the building, so the tip does not depend on what
    // that call leaves in helperName.
    const std::string helper = helperShownName(*player, building->helperName);
    TipManagerSeam::get()->showTipInfo(
        getLocalizedFormat("sendThandsEmailSucc1", "感谢函发送给%s", {helper}));
    TreeActions::sendThanks(*building);
    return kOperated;
}
