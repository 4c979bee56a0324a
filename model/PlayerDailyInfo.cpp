#include "model/PlayerDailyInfo.h"

#include "app/GameData.h"
#include "model/ModelKeyTable.h"

PlayerDailyInfo::~PlayerDailyInfo() = default;

PlayerDailyInfo* PlayerDailyInfo::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerDailyInfo>;
    static const K keys = {
        K::integer<&PlayerDailyInfo::updateTime>("updateTime"),
        K::textList<&PlayerDailyInfo::visitFriends>("visitFriends"),
        K::textList<&PlayerDailyInfo::exploreHelpFriends>("exploreHelpFriends"),
        K::integer<&PlayerDailyInfo::freeMoney>("freeMoney"),
        K::integer<&PlayerDailyInfo::freeMoneyTime>("freeMoneyTime"),
    };
    PlayerDailyInfo* info = keys.create(node);
    if (info != nullptr)
        info->loadTime = static_cast<int>(GameData::getInstance()->secondNow());
    return info;
}
