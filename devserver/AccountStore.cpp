/*
 * Keeps the accounts in a vector in memory and copies the whole of it to a JSON file after each
 * change. The constructor reads that file, or moves it aside when it cannot be understood and
 * starts empty. Lookups hand out copies made under the mutex; the changing methods hold the same
 * mutex until save() is done. taken() and save() do not lock, so they may be called only with the
 * mutex held. With an empty path nothing is written and the accounts last as long as the object.
 */
#include "devserver/AccountStore.h"

#include <json/json.h>
#include <md5.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>

#include "engine/core/JsonReader.h"
#include "engine/scene/ZipUtils.h"

namespace devserver {

namespace {

std::string upper(std::string text) {
    // The character goes through unsigned char because std::toupper is undefined for negative
    // values, which a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string randomHex(std::size_t digits) {
    // The generator is shared by all stores and has a mutex of its own. create() calls this both
    // before and while holding the store's mutex, so the two must stay separate.
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < digits; ++i)
        text += kHex[generator() % 16];
    return text;
}

std::string textMember(const Json::Value& object, const char* key) {
    // A missing member and one of another type both read as empty text, so only the members
    // checked by the callers can make a file unreadable.
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

std::string base64(const std::string& bytes) {
    // Four characters for every three bytes begun: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

AccountStore::Account readAccount(const Json::Value& value) {
    AccountStore::Account account;
    account.uuid = textMember(value, "uuid");
    account.name = textMember(value, "name");
    account.passwordDigest = textMember(value, "passwordDigest");
    account.deviceId = textMember(value, "deviceId");
    // Kind 0 means not bound, here as well as in findByThirdPart() and bindThirdPart().
    account.thirdPartKind = value["thirdPartKind"].isInt() ? value["thirdPartKind"].asInt() : 0;
    account.thirdPartId = textMember(value, "thirdPartId");
    std::vector<std::uint8_t> farm;
    if (!engine::ZipUtils::base64Decode(textMember(value, "farm"), farm))
        throw std::runtime_error("an account whose farm is no base64 in the accounts file");
    account.farm.assign(farm.begin(), farm.end());
    return account;
}

}  // namespace

AccountStore::AccountStore(std::string path) : path_(std::move(path)) {
    // A file that does not exist yet is a normal start with no accounts; the first change creates
    // it.
    if (path_.empty() || !std::filesystem::exists(path_))
        return;
    try {
        load();
    } catch (const std::runtime_error& failure) {
        // Kept for whoever wants to look at it: the next change writes a new file in its place.
        accounts_.clear();
        // The first free name is taken, ".damaged", then ".damaged-1", ".damaged-2" and so on, so
        // a file set aside earlier is not replaced.
        setAside_ = path_ + ".damaged";
        for (int n = 1; std::filesystem::exists(setAside_); ++n)
            setAside_ = path_ + ".damaged-" + std::to_string(n);
        std::error_code error;
        std::filesystem::rename(path_, setAside_, error);
        // A file that cannot be moved stops the construction, because the next save() would write
        // over it.
        if (error)
            throw std::runtime_error(std::string(failure.what()) + " (" + path_ +
                                     "); it cannot be set aside: " + error.message());
        std::cerr << "farm-devserver: " << failure.what() << " (" << path_ << "); set aside as " << setAside_
                  << "\n";
    }
}

void AccountStore::load() {
    Json::Value root;
    std::string error;
    if (!engine::readJsonFile(path_, root, &error) || !root.isObject() || !root["accounts"].isArray()) {
        throw std::runtime_error("cannot read the accounts file" + (error.empty() ? "" : ": " + error));
    }
    for (const Json::Value& value : root["accounts"]) {
        // An entry that is no object becomes an empty account and so fails the uuid check below
        // with the same error.
        Account account = value.isObject() ? readAccount(value) : Account{};
        if (account.uuid.empty())
            throw std::runtime_error("an account without a uuid in the accounts file");
        accounts_.push_back(std::move(account));
    }
}

std::string AccountStore::passwordDigest(const std::string& password) {
    // The password is put in upper case before hashing, so "abc" and "ABC" have the same digest.
    // The hex text is put in upper case too, and stored digests are in that form.
    const std::string text = upper(password);
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hex);
    return upper(hex);
}

// The account is returned as a copy: it stays valid once the lock is released, but changing it
// does not change the store.
std::optional<AccountStore::Account> AccountStore::findByUuid(const std::string& uuid) const {
    std::lock_guard lock(mutex_);
    for (const Account& account : accounts_) {
        if (account.uuid == uuid)
            return account;
    }
    return std::nullopt;
}

std::optional<AccountStore::Account> AccountStore::findByName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const Account& account : accounts_) {
        if (account.name == name)
            return account;
    }
    return std::nullopt;
}

std::optional<AccountStore::Account> AccountStore::findByThirdPart(int kind, const std::string& id) const {
    std::lock_guard lock(mutex_);
    for (const Account& account : accounts_) {
        // Kind 0 is ruled out because unbound accounts all carry it, usually with an empty id, and
        // a search for that pair would return an arbitrary one of them.
        if (kind != 0 && account.thirdPartKind == kind && account.thirdPartId == id)
            return account;
    }
    return std::nullopt;
}

AccountStore::Account AccountStore::create(const std::string& deviceId, int thirdPartKind,
                                           const std::string& thirdPartId, std::string& password) {
    Account account;
    // The password itself leaves only through the reference parameter; the account keeps just the
    // digest.
    password = randomHex(kPasswordLength);
    account.passwordDigest = passwordDigest(password);
    account.thirdPartKind = thirdPartKind;
    account.thirdPartId = thirdPartId;
    std::lock_guard lock(mutex_);
    // Read under the lock, since setFixedIds() changes both fixed ids under it. A fixed device id
    // replaces the one the client sent.
    account.deviceId = fixedDeviceId_.empty() ? deviceId : fixedDeviceId_;
    if (fixedAccountId_.empty()) {
        account.uuid = "uuid-" + randomHex(16);
        // A name the name screen can type (at most 8 characters), not taken yet.
        do {
            account.name = "guest" + randomHex(kNameLength - 5);
        } while (taken({}, account.name));
    } else {
        // The first pass runs unconditionally, as there is no uuid or name to test yet. A fixed id
        // "a" gives "a" with "guest001", then "a-2" with "guest002"; both parts advance together
        // until neither is in use. The remainder by 1000 keeps the number at three digits.
        for (std::size_t n = 1; n == 1 || taken(account.uuid, account.name); ++n) {
            account.uuid = n == 1 ? fixedAccountId_ : fixedAccountId_ + "-" + std::to_string(n);
            char name[kNameLength + 1];
            std::snprintf(name, sizeof name, "guest%03zu", n % 1000);
            account.name = name;
        }
    }
    accounts_.push_back(account);
    save();
    return account;
}

bool AccountStore::addSamplePlayer(const std::string& uuid, const std::string& name,
                                   const std::string& farm) {
    std::lock_guard lock(mutex_);
    // An account with the same uuid or name is left as it is, so adding the same sample again
    // returns false and changes nothing.
    if (uuid.empty() || name.empty() || taken(uuid, name))
        return false;
    Account account;
    account.uuid = uuid;
    account.name = name;
    account.farm = farm;
    accounts_.push_back(std::move(account));
    save();
    return true;
}

// Affects only accounts created afterwards; those already stored keep their ids.
void AccountStore::setFixedIds(std::string deviceId, std::string accountId) {
    std::lock_guard lock(mutex_);
    fixedDeviceId_ = std::move(deviceId);
    fixedAccountId_ = std::move(accountId);
}

bool AccountStore::taken(const std::string& uuid, const std::string& name) const {
    // An empty uuid is not compared, which lets create() ask about a name alone.
    return std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& other) {
        return (!uuid.empty() && other.uuid == uuid) || other.name == name;
    });
}

bool AccountStore::renewPassword(const std::string& uuid, std::string& password) {
    std::lock_guard lock(mutex_);
    for (Account& account : accounts_) {
        if (account.uuid != uuid)
            continue;
        // The old digest is replaced, so the earlier password stops matching once this returns.
        password = randomHex(kPasswordLength);
        account.passwordDigest = passwordDigest(password);
        save();
        return true;
    }
    return false;
}

bool AccountStore::bindThirdPart(const std::string& uuid, int kind, const std::string& id) {
    std::lock_guard lock(mutex_);
    for (Account& account : accounts_) {
        if (account.uuid != uuid)
            continue;
        // The first binding stays. The caller gets false for this just as for an unknown uuid.
        if (account.thirdPartKind != 0)
            return false;
        account.thirdPartKind = kind;
        account.thirdPartId = id;
        save();
        return true;
    }
    return false;
}

bool AccountStore::saveFarm(const std::string& uuid, const std::string& farm) {
    std::lock_guard lock(mutex_);
    for (Account& account : accounts_) {
        if (account.uuid != uuid)
            continue;
        // An unchanged farm saves rewriting the whole file. The result is true all the same, as it
        // tells whether the account exists.
        if (account.farm != farm) {
            account.farm = farm;
            save();
        }
        return true;
    }
    return false;
}

std::vector<AccountStore::Account> AccountStore::accounts() const {
    std::lock_guard lock(mutex_);
    return accounts_;
}

std::vector<AccountStore::Account> AccountStore::players() const {
    // accounts() takes the lock and returns a copy, so the filter needs no lock; taking it here as
    // well would deadlock on the non-recursive mutex.
    std::vector<Account> players = accounts();
    players.erase(
        std::remove_if(players.begin(), players.end(), [](const Account& a) { return a.isSample(); }),
        players.end());
    return players;
}

void AccountStore::save() const {
    if (path_.empty())
        return;
    Json::Value root(Json::objectValue);
    Json::Value& list = root["accounts"] = Json::Value(Json::arrayValue);
    for (const Account& account : accounts_) {
        Json::Value value(Json::objectValue);
        value["uuid"] = account.uuid;
        value["name"] = account.name;
        value["passwordDigest"] = account.passwordDigest;
        value["deviceId"] = account.deviceId;
        value["thirdPartKind"] = account.thirdPartKind;
        value["thirdPartId"] = account.thirdPartId;
        value["farm"] = base64(account.farm);
        list.append(value);
    }
    // The accounts stay in memory when the file cannot be written; the next change tries again.
    const std::string temporary = path_ + ".tmp";
    // The text goes to a file beside the real one and is then renamed over it, so a write that
    // breaks off leaves the previous accounts file in place.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << root.toStyledString();
    file.close();
    std::error_code error;
    // The stream is tested after close(), which also shows a failed flush. The rename runs only if
    // the stream is good, and the comma passes its error on to the condition.
    if (!file || (std::filesystem::rename(temporary, path_, error), error))
        std::cerr << "farm-devserver: cannot write the accounts file " << path_ << "\n";
}

}  // namespace devserver
