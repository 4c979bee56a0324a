#pragma once

#include <string>

#include "platform/SingletonSeam.h"

namespace commandtext {
struct Command;
}
class PlayerOrder;

// The roadside shop's actions for its windows: each checks the host's model, changes it (buying and
// the newspaper wait for the reply), queues its command and re-publishes the host; the actions that
// change one slot post "PLAYER_ORDER_CHANGE" with it. Results: kDone, kRefused (after the out-of-step
// dialog, or silently for a purchase that is gone), kShort (the matching purchase or capacity window
// is open; callers close themselves).
class PlayerOrderManager : public SingletonSeam<PlayerOrderManager> {
public:
    static constexpr int kDone = 1;
    static constexpr int kRefused = 2;
    static constexpr int kShort = 3;

    int addOrderAction(int item, int count, int price, int useAd, int slot);
    int addAdToOrderAction(int slot);
    int deleteOrderAction(int slot);
    // A new set of other players' advertised listings; paid asks before the free request is due.
    int requireOrderListInAdAction(bool paid);
    // Buys the listing in slot of the visited farm of that owner; the goods come with the reply.
    int buyOrderAction(int slot, const std::string& owner);
    int collectOrderAction(int slot);
    int extOrderCapacityAction();
    int speedUpOrderAdCoolTimeAction();
};
