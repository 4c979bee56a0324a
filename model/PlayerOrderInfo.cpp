/*
 * Keeps a shop's capacity, advert and trade counters and works out waits and prices from them.
 * Nothing counts down: each wait is computed from a stored start time, a span from the config row
 * and the present clock, and the speed-up prices follow from that wait. Capacity is the stored
 * maximum plus an extra that depends on the host's friends. The stored fields travel through one
 * key table in both directions.
 */
#include "model/PlayerOrderInfo.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "model/ModelKeyTable.h"
#include "model/PaperConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/RoadsideShopConfig.h"
#include "model/SpeedUpPrice.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"

namespace {

RoadsideShopConfig* shop() {
    return GameConfig::getRow<RoadsideShopConfig>(RoadsideShopConfig::kRowId);
}

PaperConfig* paper() {
    return GameConfig::getRow<PaperConfig>(PaperConfig::kRowId);
}

// The host's friend count; -1 without a friend state.
int hostFriends() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // -1 and 0 differ for the capacity: -1 gives no extra at all, while 0 friends are still looked
    // up in the shop row.
    if (host == nullptr || !host->friendInfo)
        return -1;
    return host->friendInfo->friendList ? static_cast<int>(host->friendInfo->friendList->count()) : 0;
}

int leftUntil(long long from, long long span) {
    // A start of 1000 with a span of 300 leaves 200 at time 1100; at 1400 the result is -100 and
    // becomes 0. The sum is taken in 64 bits, so a late start plus a span cannot overflow an int.
    auto left =
        static_cast<long long>(static_cast<double>(from + span) - GameData::getInstance()->secondNow());
    return static_cast<int>(std::max(0LL, left));
}

}  // namespace

PlayerOrderInfo::~PlayerOrderInfo() = default;

const ModelKeyTable<PlayerOrderInfo>& PlayerOrderInfo::keys() {
    using K = ModelKeyTable<PlayerOrderInfo>;
    static const K keys = {
        K::integer<&PlayerOrderInfo::maxCapacity>("maxCapacity"),
        K::integer<&PlayerOrderInfo::lastAdTime>("lastAdTime"),
        K::integer<&PlayerOrderInfo::adNums>("adNums"),
        K::integer<&PlayerOrderInfo::orderSellNum>("orderSellNum"),
        K::integer<&PlayerOrderInfo::orderSellGold>("orderSellGold"),
        K::integer<&PlayerOrderInfo::orderBuyNum>("orderBuyNum"),
        K::integer<&PlayerOrderInfo::orderBuyGold>("orderBuyGold"),
        K::integer<&PlayerOrderInfo::lastReqOrderTime>("lastReqOrderTime"),
        K::textList<&PlayerOrderInfo::reqOrderInfoList>("reqOrderInfoList"),
    };
    return keys;
}

mox::MoxASObject* PlayerOrderInfo::toAmf() const {
    return keys().encode(*this);
}

PlayerOrderInfo* PlayerOrderInfo::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

int PlayerOrderInfo::curCapacity() const {
    // The friend part is recomputed on each call and comes from the host, whichever player this
    // record belongs to. Only maxCapacity is stored, so the result can change without a purchase.
    return maxCapacity + capacityAddByFriendNum();
}

int PlayerOrderInfo::capacityAddByFriendNum() const {
    int friends = hostFriends();
    RoadsideShopConfig* row = shop();
    return friends < 0 || row == nullptr ? 0 : row->extCapacity(friends);
}

int PlayerOrderInfo::nextCapacityNeedAddFriend() const {
    RoadsideShopConfig* row = shop();
    // An unknown friend count is treated as 0 here, so the answer is what a player without friends
    // would need.
    return row != nullptr ? row->nextCapacityNeed(std::max(0, hostFriends())) : 0;
}

std::string PlayerOrderInfo::extDesc() const {
    int need = nextCapacityNeedAddFriend();
    // No further friends needed, or no shop row, gives an empty text; one friend has a text of its
    // own without a number.
    if (need < 1)
        return {};
    if (need == 1)
        return getLocalizedString("addExtFriendToUnlock", "Add a friend to unlock");
    constexpr const char* kFallback = "%d more\n friends to \nunlock!";
    return formatLocalized(getLocalizedString("addExtFriendToUnlocks", kFallback), kFallback, {need});
}

int PlayerOrderInfo::nextFreeAdRetainTime() const {
    RoadsideShopConfig* row = shop();
    // Without a shop row the span is 0, so the advert is free as soon as lastAdTime is not in the
    // future.
    return leftUntil(lastAdTime, row != nullptr ? row->adCoolTime : 0);
}

int PlayerOrderInfo::speedUpCoolTimeNeedMoney() const {
    RoadsideShopConfig* row = shop();
    // A rate of 0 leaves the cool time unpriced rather than dividing by zero.
    return speedUpPrice(nextFreeAdRetainTime(), row != nullptr ? row->speedTime : 0);
}

int PlayerOrderInfo::nextFreeRefreshRetainTime() const {
    PaperConfig* row = paper();
    return leftUntil(lastReqOrderTime, row != nullptr ? row->refreshTime : 0);
}

int PlayerOrderInfo::speedUpRefreshNeedMoney() const {
    PaperConfig* row = paper();
    // Without the row there is neither a rate nor a maximum, so the refresh costs nothing.
    if (row == nullptr)
        return 0;
    int wait = nextFreeRefreshRetainTime();
    // A rate of 0 prices every early refresh at the minimum of 1.
    int price = wait < 1 ? 1 : std::max(1, speedUpPrice(wait, row->refreshMoneyCool));
    // The maximum is applied last and wins over the minimum: with a maximum of 20, a computed 35
    // costs 20, and no wait at all costs 1.
    return std::min(row->refreshMaxMoney, price);
}
