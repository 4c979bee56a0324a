/*
 * Keeps two name lists, friends and requests, plus a map from a name to a word of flag bits.
 * Adding a friend first drops the matching request and then applies the capacity and duplicate
 * test, which can also tell the player why it refused. The overloads taking a SimplePlayerInfo
 * hand that summary on to the player object as well. Stepping through friends follows list order,
 * with the player's own name as the way in from either end, and the flag methods do not consult
 * the lists.
 */
#include "model/PlayerFriendInfo.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/ModelKeyTable.h"
#include "model/NameList.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

std::string hostName() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    return host != nullptr ? host->name : std::string();
}

void storeSummary(SimplePlayerInfo* info) {
    if (mox::Player* host = GameData::getInstance()->getPlayer())
        host->addSimpleFrindInfo(info);
}

// Kind 3 gives the mask 8. Kinds outside 0 to 31 give an empty mask, which avoids an undefined
// shift and makes setting or clearing them leave the word's value unchanged.
unsigned bit(int kind) {
    return kind >= 0 && kind < 32 ? 1u << kind : 0u;
}

}  // namespace

PlayerFriendInfo::~PlayerFriendInfo() = default;

const ModelKeyTable<PlayerFriendInfo>& PlayerFriendInfo::keys() {
    using K = ModelKeyTable<PlayerFriendInfo>;
    // The flags member travels under the key "info", so its name in the record differs from its
    // name here.
    static const K keys = {
        K::textList<&PlayerFriendInfo::friendList>("friendList"),
        K::textList<&PlayerFriendInfo::reqFriendList>("reqFriendList"),
        K::intMap<&PlayerFriendInfo::flags>("info"),
        K::integer<&PlayerFriendInfo::maxFriend>("maxFriend"),
    };
    return keys;
}

mox::MoxASObject* PlayerFriendInfo::toAmf() const {
    return keys().encode(*this);
}

PlayerFriendInfo* PlayerFriendInfo::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

bool PlayerFriendInfo::checkIsFriend(const std::string& name) const {
    return NameList::contains(friendList.get(), name);
}

bool PlayerFriendInfo::checkIsReqFriend(const std::string& name) const {
    return NameList::contains(reqFriendList.get(), name);
}

// The order of the tests decides the message: the player's own name comes first, then a missing
// list accepts at once without looking at maxFriend. Duplicates are looked for only while there is
// room, so with a full list even an existing friend gets a capacity message.
bool PlayerFriendInfo::checkCanAddFriend(const std::string& name, bool showTip) const {
    std::string refusal;
    if (name == hostName()) {
        refusal = getLocalizedString("yourSelf", "你自己");
    } else if (!friendList) {
        return true;
    } else if (static_cast<int>(friendList->count()) < maxFriend) {
        if (!checkIsFriend(name))
            return true;
        refusal = getLocalizedString("isAlreadyFrinds", "已经是好友");
    } else {
        SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
        // Compares the player's own capacity with the general limit. If both are 50 the list
        // cannot grow and the maximum is reported; with 40 against 50, or without settings, the
        // player is told to extend it.
        bool atLimit = settings != nullptr && maxFriend == settings->friendLimit;
        refusal = atLimit ? getLocalizedString("friendNumIsMax", "好友数量已经达到上限")
                          : getLocalizedString("extendFriendNum", "请扩充好友数量");
    }
    if (showTip)
        TipManagerSeam::get()->showTipInfo(refusal);
    return false;
}

void PlayerFriendInfo::addToFriendList(const std::string& name) {
    // The request goes first and stays removed even when the name is then refused. The refusal
    // itself is silent because no tip is asked for.
    removeReqFriend(name);
    if (!checkCanAddFriend(name, false))
        return;
    if (!friendList)
        friendList = engine::Array::create();
    friendList->addObject(engine::String::create(name));
}

void PlayerFriendInfo::addToFriendList(SimplePlayerInfo* info) {
    if (info == nullptr)
        return;
    addToFriendList(info->name);
    // The summary is stored even if the name was not added, for example because it was already in
    // the list.
    storeSummary(info);
}

// Does not consult maxFriend or remove a pending request, unlike addToFriendList.
void PlayerFriendInfo::addToFriendListWithLimitCheck(const std::string& name) {
    NameList::addOnce(friendList, name);
}

void PlayerFriendInfo::removeFriend(const std::string& name) {
    NameList::removeFirst(friendList.get(), name);
}

void PlayerFriendInfo::addReqFriend(const std::string& name) {
    NameList::addOnce(reqFriendList, name);
}

void PlayerFriendInfo::addReqFriend(SimplePlayerInfo* info) {
    if (info == nullptr)
        return;
    addReqFriend(info->name);
    storeSummary(info);
}

void PlayerFriendInfo::removeReqFriend(const std::string& name) {
    NameList::removeFirst(reqFriendList.get(), name);
}

// With friends A, B, C the own name leads to A, A to B and B to C. After C the result is empty, so
// the walk ends instead of wrapping round.
std::string PlayerFriendInfo::getNextFriend(const std::string& name) const {
    std::size_t size = friendList ? friendList->count() : 0;
    if (size == 0)
        return {};
    if (name == hostName())
        return NameList::at(friendList.get(), 0);
    std::size_t i = NameList::indexOf(friendList.get(), name);
    if (i == engine::Array::npos)
        i = size;
    if (i == size - 1)
        return {};
    return NameList::at(friendList.get(), (i + 1) % size);
}

// The mirror of getNextFriend: the own name leads to C, then B, then A, then an empty result. A
// name not in the list is treated as standing just past the end, so with three friends (3 - 1) % 3
// picks index 2, the last one.
std::string PlayerFriendInfo::getLastFriend(const std::string& name) const {
    std::size_t size = friendList ? friendList->count() : 0;
    if (size == 0)
        return {};
    if (name == hostName())
        return NameList::at(friendList.get(), size - 1);
    std::size_t i = NameList::indexOf(friendList.get(), name);
    if (i == engine::Array::npos)
        i = size;
    if (i == 0)
        return {};
    return NameList::at(friendList.get(), (i - 1) % size);
}

// Only the bit of this kind changes: a word of 1 with kind 2 becomes 1 | 4 = 5. A missing entry
// starts from 0.
void PlayerFriendInfo::setInfo(const std::string& name, int kind) {
    if (!flags)
        flags = engine::Dictionary::create();
    auto* word = dynamic_cast<engine::Integer*>(flags->objectForKey(name));
    unsigned value = word != nullptr ? static_cast<unsigned>(word->getValue()) : 0u;
    flags->setObject(engine::Integer::create(static_cast<int>(value | bit(kind))), name);
}

// Clearing kind 2 in a word of 5 leaves 1. The entry stays in the map even at 0, and a name
// without one gets an entry of 0.
void PlayerFriendInfo::unSetInfo(const std::string& name, int kind) {
    if (!flags)
        flags = engine::Dictionary::create();
    auto* word = dynamic_cast<engine::Integer*>(flags->objectForKey(name));
    unsigned value = word != nullptr ? static_cast<unsigned>(word->getValue()) : 0u;
    flags->setObject(engine::Integer::create(static_cast<int>(value & ~bit(kind))), name);
}

bool PlayerFriendInfo::isInfoSet(const std::string& name, int kind) {
    if (!flags)
        flags = engine::Dictionary::create();
    auto* word = dynamic_cast<engine::Integer*>(flags->objectForKey(name));
    if (word == nullptr) {
        // Asking about an unknown name stores a 0 for it, so this query can change what toAmf
        // writes and must not be called while iterating over flags.
        flags->setObject(engine::Integer::create(0), name);
        return false;
    }
    return static_cast<int>(static_cast<unsigned>(word->getValue()) & bit(kind)) > 0;
}

// Counts the names whose word has the bit, whether or not they are friends: words 5, 4 and 1 with
// kind 2 give 2. Unlike isInfoSet it creates neither the map nor entries.
int PlayerFriendInfo::infoNum(int kind) const {
    int n = 0;
    if (flags) {
        for (const auto& entry : *flags) {
            auto* word = dynamic_cast<engine::Integer*>(entry.second);
            if (word != nullptr && static_cast<int>(static_cast<unsigned>(word->getValue()) & bit(kind)) > 0)
                ++n;
        }
    }
    return n;
}
