#pragma once

#include <string>

namespace devserver {

class AccountStore;

// The other farms of the sample world (friends, strangers, the game's own farm): every player packet
// of the content build's players/ folder but the new-player one becomes an account of the store under
// its record's uuid and name, unless the store holds that account already (its farm as the last run
// left it). Handlers reach another farm by name (AccountStore::findByName, saveFarm). Returns how many
// were added.
int seedSamplePlayers(AccountStore& store, const std::string& playersDir);

}  // namespace devserver
