#pragma once

#include "devserver/AccountRules.h"

// The account engine's rules of the fruit trees (50000-50006): the core's tree rules on the stored
// farm, each tree first grown as far as the map's tick would have grown it. The server also keeps
// who asked for help and who helped ("treeNeedHelpIDS", "treeHelpInfos"), which the owner's next
// log-in reads.
namespace devserver::treerules {

bool harvest(AccountRules::Turn& turn);
bool speedUp(AccountRules::Turn& turn);
bool remove(AccountRules::Turn& turn);
bool askForHelp(AccountRules::Turn& turn);
// "oid,uuid": the visitor helps the tree of the farm of that uuid; answers {"helpSucc", "bid"},
// "helpSucc" 0 when the tree waits for help no longer (another helper came first).
bool help(AccountRules::Turn& turn);
bool confirmHelp(AccountRules::Turn& turn);
bool sendThanks(AccountRules::Turn& turn);
// Every tree of the farm grown as the map's first tick at a log-in grows it (an empty tree starts its
// round now); false when none changed.
bool growAll(mox::Player& player);

}  // namespace devserver::treerules
