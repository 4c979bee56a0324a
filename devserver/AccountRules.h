#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

// The loopback game server's account engine: applies a command to the stored account with the game's
// own rules, so that client and server agree by construction. The stored record is read into a player
// of the core, the core's action runs on it (state/ActingPlayer: the host for the time of the action,
// at the server's clock, showing and sending nothing) with the tables of the configuration package the
// server serves and the shared random draw of the record's key, and the changed player is written
// back into the record. A command whose argument is malformed, or that the rule refuses (no such
// object, short of money or materials, not yet due), answers error kImpossible and leaves the record
// as it was, byte for byte.

class AccountRules {
public:
    static constexpr int kImpossible = 5;
    // The rule reads the argument text itself, in place of whole-number fields.
    static constexpr int kTextArgument = -1;

    // Another account's farm a command reaches (a friend's shop, tree or likes).
    struct OtherFarm {
        std::string uuid;
        engine::RefPtr<mox::MoxASObject> record;  // as stored; the player's fields are written into it
        engine::RefPtr<mox::Player> player;
    };
    // One command as the rule sees it.
    struct Turn {
        mox::Player& player;
        const std::vector<int>& numbers;    // the argument's whole-number fields
        const std::string& args;            // the argument text as sent
        mox::MoxASObject* reply = nullptr;  // what to answer in place of the acknowledgement
        AccountStore* store = nullptr;
        std::vector<OtherFarm> others = {};
        // The stored record itself, for keys only this server keeps (written back when applied).
        mox::MoxASObject* record = nullptr;

        // The farm of the account of that name, read on first use and written back with the host's
        // record when the rule applies (left as it was when it refuses); null for an unknown name, an
        // account that has not played, the host itself, or without an account store.
        mox::Player* otherFarm(const std::string& name);
        // The same by the account's uuid.
        mox::Player* otherFarmByUuid(const std::string& uuid);

    private:
        mox::Player* reach(const std::optional<AccountStore::Account>& account);
    };
    struct Rule {
        int type;
        int numbers;                // whole-number fields the argument holds, or kTextArgument
        bool (*apply)(Turn& turn);  // true when applied
    };
    // One row per command the engine keeps.
    static const std::vector<Rule>& rules();

    // The package is read when no tables are loaded in the process yet (a server of its own). Without
    // an account store no rule reaches another farm.
    AccountRules(GameChannel& channel, std::string packagePath, AccountStore* store = nullptr);

    // One handler per rule on the channel, and the log-in's catch-up of the stored farm; the engine
    // must outlive the channel's use of them.
    void install();
    // The answer to a command of a rule (auto-released), on the channel's executor thread.
    mox::MoxASObject* answer(const GameChannel::Command& command);

private:
    void loadTables();
    // Brings the stored farm to the server's time before a log-in reads it: the map's first tick would
    // otherwise start an empty tree's round or renew the wheel's day, unseen by the server, at a time
    // of the client's own.
    void catchUpAtLogIn();

    GameChannel& channel_;
    std::string packagePath_;
    AccountStore* store_;
    engine::RefPtr<engine::Dictionary> tables_;
};

}  // namespace devserver
