#include "devserver/TreeRules.h"

#include <optional>
#include <string>
#include <vector>

#include "devserver/CommandFields.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/TreeActions.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"

namespace devserver::treerules {

namespace {

// The help flag of an entry once the owner has confirmed the help: the tree keeps its own status.
constexpr const char* kConfirmed = "1";
constexpr const char* kToConfirm = "0";

// A tree of the farm, grown as the map's tick grows it until its status stays.
Building* treeOf(const mox::Player& player, int oid) {
    Building* tree = player.getBuildByOid(oid);
    BuildingConfig* config = tree ? tree->getConfig() : nullptr;
    if (!config || config->type != BuildingConfig::kFruitTree)
        return nullptr;
    while (TreeActions::grow(*tree)) {
    }
    return tree;
}

std::string join(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& entry : entries)
        out += (out.empty() ? "" : ";") + entry;
    return out;
}

// The ";" list without the entries whose first ":" field is the object id.
std::string without(const std::string& list, int oid) {
    std::vector<std::string> kept;
    for (const std::string& entry : velquorn_split(list, ";")) {
        if (!entry.empty() && entry.substr(0, entry.find(':')) != std::to_string(oid))
            kept.push_back(entry);
    }
    return join(kept);
}

std::string with(const std::string& list, const std::string& entry) {
    return list.empty() ? entry : list + ";" + entry;
}

// Forgets what the server kept of the tree's help: asked for, or given.
void forgetHelp(mox::Player& player, int oid) {
    player.treeNeedHelpIDS = without(player.treeNeedHelpIDS, oid);
    player.treeHelpInfos = without(player.treeHelpInfos, oid);
}

void recordHelp(mox::Player& owner, const Building& tree, const char* flag) {
    owner.treeHelpInfos = with(without(owner.treeHelpInfos, tree.gid),
                               std::to_string(tree.gid) + ":" + tree.helperName + ":" +
                                   std::to_string(static_cast<long long>(tree.helpTime)) + ":" + flag);
}

}  // namespace

bool harvest(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    if (!tree || !TreeActions::harvest(turn.player, *tree, {}))
        return false;
    // The next round starts at once, as the map's next tick starts it.
    treeOf(turn.player, tree->gid);
    return true;
}

bool speedUp(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    return tree && TreeActions::speedUp(turn.player, *tree, {}) == TreeActions::Outcome::kDone;
}

bool remove(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    const int oid = turn.numbers[0];
    if (!tree || !TreeActions::remove(turn.player, *tree, {}))
        return false;
    forgetHelp(turn.player, oid);
    return true;
}

bool askForHelp(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    if (!tree || !TreeActions::askForHelp(*tree))
        return false;
    turn.player.treeNeedHelpIDS =
        with(without(turn.player.treeNeedHelpIDS, tree->gid), std::to_string(tree->gid));
    return true;
}

bool help(AccountRules::Turn& turn) {
    const std::size_t comma = turn.args.find(',');
    const std::optional<int> oid =
        comma == std::string::npos ? std::nullopt : wholeNumber(std::string_view(turn.args).substr(0, comma));
    mox::Player* owner = oid ? turn.otherFarmByUuid(turn.args.substr(comma + 1)) : nullptr;
    Building* tree = owner ? treeOf(*owner, *oid) : nullptr;
    if (!tree)
        return false;
    const bool helped = TreeActions::help(turn.player, *tree, {});
    if (helped) {
        // The owner finds the tree helped, by this farm, now.
        tree->status = Building::kHelped;
        tree->helperName = turn.player.name;
        tree->helpTime = model::now();
        owner->treeNeedHelpIDS = without(owner->treeNeedHelpIDS, tree->gid);
        recordHelp(*owner, *tree, kToConfirm);
        turn.player.addExp(1, false);
    } else {
        // The visitor's farm counted its help before it knew another came first.
        TreeActions::countHelp(turn.player, *tree, {});
    }
    turn.reply = GameChannel::object(2);
    GameChannel::add(turn.reply, "helpSucc", mox::MoxASObject::objectWithInt(helped ? 1 : 0));
    GameChannel::add(turn.reply, "bid", mox::MoxASObject::objectWithInt(*oid));
    return true;
}

bool confirmHelp(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    if (!tree || !TreeActions::confirmHelp(*tree))
        return false;
    recordHelp(turn.player, *tree, kConfirmed);
    // The next round starts at once, as the map's next tick starts it.
    treeOf(turn.player, tree->gid);
    return true;
}

bool sendThanks(AccountRules::Turn& turn) {
    Building* tree = treeOf(turn.player, turn.numbers[0]);
    if (!tree || !TreeActions::sendThanks(*tree))
        return false;
    turn.player.treeHelpInfos = without(turn.player.treeHelpInfos, tree->gid);
    return true;
}

bool growAll(mox::Player& player) {
    bool grown = false;
    for (engine::Ref* value : player.buildList ? player.buildList->snapshot() : std::vector<engine::Ref*>{}) {
        auto* tree = static_cast<Building*>(value);
        if (tree->getConfig() && tree->getConfig()->type == BuildingConfig::kFruitTree) {
            while (TreeActions::grow(*tree))
                grown = true;
        }
    }
    return grown;
}

}  // namespace devserver::treerules
