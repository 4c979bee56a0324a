/*
 * Turns account requests into queued commands, after checking that their texts cannot break the
 * command format. Typed texts go through the guard that shows a tip, received ones through the
 * guard that logs. Most requests leave the local player alone; setting the login name and the
 * notification switches also change the host at once. kDone here means that the command was handed
 * to the queue, not that the server accepted it.
 */
#include <cstddef>

#include "engine/core/Log.h"
#include "model/CommandText.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"

// Account and log-in: commands only, the replies go to the start-up and log-in screens; the login
// name, the farm name and the notification switches.

namespace {

// Both limits are inclusive and count UTF-8 code points, not bytes.
constexpr std::size_t kLoginNameMin = 2;
constexpr std::size_t kLoginNameMax = 16;

// Counts the bytes that are not continuation bytes (binary 10xxxxxx), so a three-byte Chinese
// character adds 1. Malformed text is counted the same way, not rejected.
std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

int PlayerManager::requestGameConfigVersionAction() {
    const GameSettings& game = GameSettings::current();
    queue(commandtext::gameConfigVersion(game.gameVersion, game.locale));
    return kDone;
}

int PlayerManager::requestPlayerInfoAction(const std::string& uuid, const std::string& password) {
    // The checks stop at the first refusal, so at most one log line is written and no command is
    // queued.
    if (!checkReceivedText("account id", uuid) || !checkReceivedText("password", password))
        return kRefused;
    queue(commandtext::playerInfo(uuid, password));
    return kDone;
}

int PlayerManager::createPlayerAction(const std::string& name, const std::string& deviceId) {
    // The name was typed by the player, so its refusal shows a tip; a bad device id is only
    // logged.
    if (!checkTypedText(name) || !checkReceivedText("device id", deviceId))
        return kRefused;
    queue(commandtext::createPlayer(name, deviceId));
    return kDone;
}

int PlayerManager::createPlayerWithThirdPartAction(int kind, const std::string& name,
                                                   const std::string& deviceId, const std::string& s1,
                                                   const std::string& s2, const std::string& s3) {
    // Here the name counts as received text, unlike in createPlayerAction, so a separator in it is
    // logged without a tip.
    if (!checkReceivedText("account name", name) || !checkReceivedText("device id", deviceId) ||
        !checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2) ||
        !checkReceivedText("profile text", s3))
        return kRefused;
    queue(commandtext::createPlayerWithThirdPart(kind, name, deviceId, s1, s2, s3));
    return kDone;
}

int PlayerManager::requestThirdPartPlayerAction(int kind, const std::string& s1, const std::string& s2) {
    if (!checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2))
        return kRefused;
    queue(commandtext::thirdPartPlayer(kind, s1, s2));
    return kDone;
}

int PlayerManager::loginByNameAndPasswordActioin(const std::string& name, const std::string& digest) {
    if (!checkTypedText(name) || !checkReceivedText("password digest", digest))
        return kRefused;
    queue(commandtext::loginByName(name, digest));
    return kDone;
}

int PlayerManager::regeditTokenAction(const std::string& token) {
    if (!checkReceivedText("push token", token))
        return kRefused;
    queue(commandtext::pushToken(token));
    return kDone;
}

void PlayerManager::bindPlayerToThirdPartAction(int kind, const std::string& s1, const std::string& s2,
                                                const std::string& s3) {
    // With no result to return, a refusal shows only in the log.
    if (!checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2) ||
        !checkReceivedText("profile text", s3))
        return;
    queue(commandtext::bindThirdPart(kind, s1, s2, s3));
}

int PlayerManager::changeCityNameAction(const std::string& name) {
    // An empty name is refused without a tip; a separator shows one.
    if (name.empty() || !checkTypedText(name))
        return kRefused;
    queue(commandtext::cityName(name));
    return kDone;
}

int PlayerManager::setLoginNameAndPassword(const std::string& name, const std::string& password) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    // The login name can be set only once: a host that already has one is taken as out of step
    // with the caller.
    if (!player->loginName.empty()) {
        engine::log("setLoginNameAndPassword erri Already set %s", player->loginName.c_str());
        return outOfStep();
    }
    // Counting characters lets a name of 16 Chinese characters pass although it takes 48 bytes.
    std::size_t length = utf8Length(name);
    if (length < kLoginNameMin || length > kLoginNameMax) {
        tip("errorLoginName", "用户名错误");
        return kRefused;
    }
    // Both texts are checked before the host changes, so a refusal leaves the name and the change
    // counter as they were.
    if (!checkTypedText(name) || !checkTypedText(password))
        return kRefused;
    player->loginName = name;
    ++player->passwordChangeTime;
    queue(commandtext::loginName(name, password));
    publish();
    return kDone;
}

// Upper-casing before hashing makes the password case-insensitive: "abc" and "ABC" give the same
// digest. The second upper-casing fixes the case of the hexadecimal digits.
std::string PlayerManager::decodePassword(std::string_view text) {
    std::string upper(text);
    stringToUpper(upper);
    std::string digest = stringFromMD5(upper);
    stringToUpper(digest);
    return digest;
}

int PlayerManager::changeNotifyAction(int bits) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    // Replaces the whole word, so the caller must pass the switches that stay on as well as the
    // changed one.
    player->notifyOption = bits;
    queue(commandtext::notifyOption(bits));
    return kDone;
}
