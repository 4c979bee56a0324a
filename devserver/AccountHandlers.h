#pragma once

#include <string>

#include "devserver/GameChannel.h"

namespace mox {
class MoxASObject;
}

namespace devserver {

class AccountFarms;
class AccountStore;

// The log-in commands of the loopback game server over an account store, answering as the game
// reads them ("sessionToken", "password", "player"; the player is the channel's stored record under
// the account's uuid and name):
//   1001 uuid,password          a known account with its record, else the error object;
//   1002 Guest,device           a new guest account;
//   1003 kind,Guest,device,id,..  a new account bound to the social id (an error when it is bound);
//   1005 kind,id,item           the account bound to the social id, else an answer without "player"
//                               ("no such account");
//   1006 name,digest            a known name whose password has that digest, else the error object.
// A social log-in hands out a fresh password, so the account can log in by itself next time. With the
// accounts' farms, a log-in answers with the account's own farm (AccountFarms::enter).
class AccountHandlers {
public:
    static constexpr int kAccountError = 4;
    static constexpr const char* kNoSuchAccount = "no such account";

    // Installs the five handlers on the channel; the store (and the farms) must outlive the channel's
    // use of them.
    static void install(GameChannel& channel, AccountStore& store, AccountFarms* farms = nullptr);
    // The answer to one of the five commands (auto-released), null for any other command.
    static mox::MoxASObject* answer(GameChannel& channel, AccountStore& store,
                                    const GameChannel::Command& command, AccountFarms* farms = nullptr);
};

}  // namespace devserver
