#pragma once

#include "devserver/AccountRules.h"

class SystemOrder;

// The account engine's rules of the cart's and the visitors' orders, the reward letters and the gift
// card exchange.
namespace devserver::orderrules {

// The order of that object id among the farm's cart and visitor orders; null when it has none.
SystemOrder* orderOf(const mox::Player& player, int gid);

// 60001: the order is delivered by the client's rule. The server sees no map, so a visitor order is
// taken as delivered to the visitor's figure, as the window that sends it is opened only by tapping the
// figure: the needs are spent and the rewards paid, as on the player's screen.
bool deliverOrder(AccountRules::Turn& turn);

// 60021: answers "rewardList" with the server's sample letters the account has not claimed yet.
bool rewardList(AccountRules::Turn& turn);
// 60022 (the letter's key): the items of an unclaimed sample letter are added to the farm and the
// letter is kept as claimed in the stored record, so it is not mailed again.
bool claimReward(AccountRules::Turn& turn);

// 60012 (a CardBonusConfig row): the gift cards the row asks for are spent and its reward drawn by the
// client's exchange; a farm short of cards (the client buys the missing ones first) is refused.
bool exchangeCards(AccountRules::Turn& turn);

}  // namespace devserver::orderrules
