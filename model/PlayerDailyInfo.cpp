/*
 * Holds one player's per-day lists and counters, read from and written back to an AMF node through
 * a single key table. Helper names are edited through the shared name-list functions, while free
 * money is tracked as an amount and a claim count that is checked against the system settings.
 */
#include "model/PlayerDailyInfo.h"

#include "model/ModelKeyTable.h"
#include "model/NameList.h"
#include "model/SystemConfig.h"
#include "state/GameData.h"

PlayerDailyInfo::~PlayerDailyInfo() = default;

const ModelKeyTable<PlayerDailyInfo>& PlayerDailyInfo::keys() {
    using K = ModelKeyTable<PlayerDailyInfo>;
    // loadTime has no key here, so it is not part of the encoded record and generateByAmf has to
    // set it itself.
    static const K keys = {
        K::integer<&PlayerDailyInfo::updateTime>("updateTime"),
        K::textList<&PlayerDailyInfo::visitFriends>("visitFriends"),
        K::textList<&PlayerDailyInfo::exploreHelpFriends>("exploreHelpFriends"),
        K::integer<&PlayerDailyInfo::freeMoney>("freeMoney"),
        K::integer<&PlayerDailyInfo::freeMoneyTime>("freeMoneyTime"),
    };
    return keys;
}

mox::MoxASObject* PlayerDailyInfo::toAmf() const {
    return keys().encode(*this);
}

PlayerDailyInfo* PlayerDailyInfo::generateByAmf(mox::MoxASObject* node) {
    PlayerDailyInfo* info = keys().create(node);
    if (info != nullptr)
        info->loadTime = static_cast<int>(GameData::getInstance()->secondNow());
    return info;
}

void PlayerDailyInfo::addExploreHelper(const std::string& name) {
    NameList::addOnce(exploreHelpFriends, name);
}

void PlayerDailyInfo::cancelExploreHelper(const std::string& name) {
    NameList::removeFirst(exploreHelpFriends.get(), name);
}

bool PlayerDailyInfo::checkFriendIsAlreadyHelper(const std::string& name) const {
    return NameList::contains(exploreHelpFriends.get(), name);
}

// Each call counts as one claim whatever n is: calls with 50 and 30 raise freeMoney by 80 and
// freeMoneyTime by 2.
void PlayerDailyInfo::addGetFreeMoney(int n) {
    freeMoney += n;
    freeMoneyTime += 1;
}

// Without a settings row no claim is allowed. The comparison is strict, so with a maximum of 3 a
// count of 2 passes and 3 does not.
bool PlayerDailyInfo::checkCanGetFreeMoney() const {
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    return settings != nullptr && freeMoneyTime < settings->getFreeMoneyMaxTime;
}
