#pragma once

#include <mutex>
#include <string>

#include "devserver/AccountStore.h"

namespace devserver {

class GameChannel;

// Whose farm the channel's stored player record is, and keeping it in the account store. A log-in
// puts the account's farm in the channel (its stored farm, or the new-player farm for an account
// that has not played), unless that account is the one being played already; after every answered
// batch the record goes back to the store, so the next start of the server finds the farm as the
// player left it. The loopback server plays one farm at a time: the last account that logged in.
class AccountFarms {
public:
    // The channel's record at the first log-in is the new-player farm.
    AccountFarms(GameChannel& channel, AccountStore& store);

    // Makes the channel's record the account's farm, under its uuid and name.
    void enter(const AccountStore::Account& account);
    // Writes the channel's record to the account being played (nothing before a log-in).
    void keep();

private:
    GameChannel& channel_;
    AccountStore& store_;
    std::mutex mutex_;
    std::string playing_;  // uuid
    std::string newFarm_;  // AMF bytes; taken at the first log-in
    bool newFarmTaken_ = false;
};

}  // namespace devserver
