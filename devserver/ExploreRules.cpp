/*
 * Connects the account engine's commands to ExploreManager: a rule takes its operands from the
 * turn, runs one action on the shared instance and succeeds only on kDone. Rules that name a
 * building first look it up in the turn's player and refuse the command when there is none. The
 * rules index turn.numbers directly, so a command must arrive with as many numbers as its rule
 * reads.
 */
#include "devserver/ExploreRules.h"

#include <optional>
#include <string>
#include <vector>

#include "devserver/CommandFields.h"
#include "model/Building.h"
#include "model/ExploreManager.h"
#include "model/Player.h"

namespace devserver::explorerules {

namespace {

constexpr int kDone = ExploreManager::kDone;

ExploreManager& actions() {
    return *ExploreManager::getInstance();
}

Building* building(AccountRules::Turn& turn, int field) {
    return turn.player.getBuildByOid(turn.numbers[static_cast<std::size_t>(field)]);
}

// An action on the building named by the argument's first field.
template <int (ExploreManager::*action)(Building*)>
bool onBuilding(AccountRules::Turn& turn) {
    // The lookup comes first and the && stops on null, so the action runs only with a building
    // that was found.
    Building* named = building(turn, 0);
    return named && (actions().*action)(named) == kDone;
}

}  // namespace

bool hire(AccountRules::Turn& turn) {
    return actions().employNpcAction(turn.numbers[0]) == kDone;
}

bool redrawHireList(AccountRules::Turn& turn) {
    const int paid = turn.numbers[0];
    // Only 0 and 1 are accepted. A value such as 2 is refused before the action runs, instead of
    // passing for an unpaid redraw.
    return (paid == 0 || paid == 1) && actions().refreshNpcListAction(paid == 1) == kDone;
}

bool addHireSlot(AccountRules::Turn&) {
    return actions().addEmployNPCNumAction() == kDone;
}

bool dismiss(AccountRules::Turn& turn) {
    return actions().fireNPCAction(turn.numbers[0]) == kDone;
}

bool nameHelper(AccountRules::Turn& turn) {
    return actions().setExplorNPCHelperAction(turn.numbers[0]) == kDone;
}

bool endRest(AccountRules::Turn& turn) {
    return actions().speedUpNpcExploreCoolTimeAction(turn.numbers[0]) == kDone;
}

bool addToParty(AccountRules::Turn& turn) {
    // Here the building is the second field, not the first as in the rules built on onBuilding.
    Building* site = building(turn, 1);
    return site && actions().addNpcToExploreAction(turn.numbers[0], site, turn.numbers[2], {}) == kDone;
}

bool addFriendHelper(AccountRules::Turn& turn) {
    // This rule splits the raw text itself, at the first comma only, because the second field is a
    // name and not a number: "12,ann,b" gives building 12 and the name "ann,b".
    const std::size_t comma = turn.args.find(',');
    if (comma == std::string::npos)
        return false;
    const std::optional<int> oid = wholeNumber(std::string_view(turn.args).substr(0, comma));
    // A first field that is not a whole number leaves the site null, so it is refused the same way
    // as an id without a building.
    Building* site = oid ? turn.player.getBuildByOid(*oid) : nullptr;
    return site && actions().addFrinedNPCToExploreAction(site, turn.args.substr(comma + 1)) == kDone;
}

bool start(AccountRules::Turn& turn) {
    return onBuilding<&ExploreManager::startExploreAction>(turn);
}

bool end(AccountRules::Turn& turn) {
    Building* site = building(turn, 0);
    return site && actions().endExploreAction(site, {}) == kDone;
}

bool speedUp(AccountRules::Turn& turn) {
    return onBuilding<&ExploreManager::speedExploreAction>(turn);
}

bool leaveParty(AccountRules::Turn& turn) {
    Building* site = building(turn, 0);
    return site && actions().cancelSendNpcToExplor(site, turn.numbers[1]) == kDone;
}

bool useClover(AccountRules::Turn& turn) {
    return onBuilding<&ExploreManager::userItemForExploreAction>(turn);
}

bool removeFriendHelper(AccountRules::Turn& turn) {
    return onBuilding<&ExploreManager::cancelFriendNpcToExploreAction>(turn);
}

}  // namespace devserver::explorerules
