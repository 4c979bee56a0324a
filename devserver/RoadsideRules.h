#pragma once

#include "devserver/AccountRules.h"

namespace devserver {

// The account engine's rules of the roadside shop, the newspaper and the daily offer: the shop's own
// rules on the stored account, and on the farm of another account for a purchase from its shop.
class RoadsideRules {
public:
    // 90000 and 90002 answer the slot's new record.
    static bool listOrder(AccountRules::Turn& turn);
    static bool advertiseOrder(AccountRules::Turn& turn);
    static bool withdrawOrder(AccountRules::Turn& turn);
    // 90003: {"orderInfo", "needHelpNameList", "playerOrderList"}; the listings are the advertised
    // ones on sale in the other accounts' shops, as many as a newspaper holds.
    static bool newspaper(AccountRules::Turn& turn);
    // 90004 "<slot>,<owner>": {"succ", "order"}, succ 1 when the listing was on sale and is now the
    // buyer's; 0 (nothing changed) when it was no longer on sale.
    static bool buyOrder(AccountRules::Turn& turn);
    static bool collectOrder(AccountRules::Turn& turn);
    static bool buyOrderSlot(AccountRules::Turn& turn);
    static bool payAdvertWait(AccountRules::Turn& turn);
    // 60008: the day's offer, only while the game's own rule finds it due (OfferConfig::dueOffer).
    static bool buyOffer(AccountRules::Turn& turn);
};

}  // namespace devserver
