#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The loopback game server's accounts, kept in a JSON file when one is given (so that a second run of
// the demo logs in with the account the first one made), in memory otherwise. A password is never
// kept: only its log-in digest, the upper-case hexadecimal MD5 of the upper-cased password (what a
// name-and-password log-in sends). Each account keeps its farm: the player record as the game reads it
// (AMF bytes, base64 in the file). Thread-safe; every change is written at once (through a temporary
// file renamed over the old one, so a crash never leaves half a file).
class AccountStore {
public:
    // What the game's name screen takes: names of at most 8 characters, passwords of at most 12.
    static constexpr std::size_t kNameLength = 8;
    static constexpr std::size_t kPasswordLength = 12;

    struct Account {
        std::string uuid;
        std::string name;
        std::string passwordDigest;
        std::string deviceId;
        int thirdPartKind = 0;  // 1 Facebook, 2 Google+, 0 none
        std::string thirdPartId;
        std::string farm;  // the player record as AMF bytes; empty until the account has played

        // A sample player (addSamplePlayer) has no password digest.
        bool isSample() const { return passwordDigest.empty(); }
    };

    // Loads the file when it exists. A file that exists but cannot be read is never overwritten: it is
    // renamed to setAsidePath() (reported with both paths on stderr) and the store starts empty. An
    // empty path keeps the accounts in memory.
    explicit AccountStore(std::string path = {});

    // Where a damaged accounts file was moved at start; empty when none was.
    const std::string& setAsidePath() const { return setAside_; }

    // The upper-case MD5 of the upper-cased password.
    static std::string passwordDigest(const std::string& password);

    std::optional<Account> findByUuid(const std::string& uuid) const;
    std::optional<Account> findByName(const std::string& name) const;
    std::optional<Account> findByThirdPart(int kind, const std::string& id) const;
    // A new account with a fresh id, name and password (returned in password).
    Account create(const std::string& deviceId, int thirdPartKind, const std::string& thirdPartId,
                   std::string& password);
    // Adds a sample player (another farm the game visits and trades with) when neither its uuid nor its
    // name is taken; false otherwise. It has no password, so nothing logs in as it.
    bool addSamplePlayer(const std::string& uuid, const std::string& name, const std::string& farm);
    // A fresh password for the account (a social log-in proves the player without one).
    bool renewPassword(const std::string& uuid, std::string& password);

    // Binds the account to a social id; false for an unknown account or one bound already.
    bool bindThirdPart(const std::string& uuid, int kind, const std::string& id);

    // Keeps the account's farm (written to the file at once); false for an unknown account.
    bool saveFarm(const std::string& uuid, const std::string& farm);

    std::vector<Account> accounts() const;
    // The accounts made by log-ins, without the sample players.
    std::vector<Account> players() const;

    // For runs that must repeat exactly: new accounts record this device id in place of the one the
    // game sent (when not empty) and take this account id (the first; later ones add "-2", "-3", ...),
    // with names counted up from "guest001" in place of random ones. Passwords stay random.
    void setFixedIds(std::string deviceId, std::string accountId);

private:
    void load();        // throws std::runtime_error for a file it cannot read
    void save() const;  // with the mutex held
    bool taken(const std::string& uuid, const std::string& name) const;  // with the mutex held

    std::string path_;
    std::string setAside_;
    std::string fixedDeviceId_;
    std::string fixedAccountId_;
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
};

}  // namespace devserver
