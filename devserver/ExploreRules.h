#pragma once

#include "devserver/AccountRules.h"

// The account engine's rules of the tavern and the explorations: each runs the core's action on the
// stored account (model/ExploreManager), so the server refuses exactly what the game would declare
// impossible. Buildings are named by object id; a party member's effects start at no point.
namespace devserver::explorerules {

bool hire(AccountRules::Turn& turn);
bool redrawHireList(AccountRules::Turn& turn);
bool addHireSlot(AccountRules::Turn& turn);
bool dismiss(AccountRules::Turn& turn);
bool nameHelper(AccountRules::Turn& turn);
bool endRest(AccountRules::Turn& turn);
bool addToParty(AccountRules::Turn& turn);
// "building,name": the friend's account name as the client took it from the friend summaries.
bool addFriendHelper(AccountRules::Turn& turn);
bool start(AccountRules::Turn& turn);
bool end(AccountRules::Turn& turn);
bool speedUp(AccountRules::Turn& turn);
bool leaveParty(AccountRules::Turn& turn);
bool useClover(AccountRules::Turn& turn);
bool removeFriendHelper(AccountRules::Turn& turn);

}  // namespace devserver::explorerules
