#include "devserver/OrderRules.h"

#include "engine/base/Array.h"
#include "model/PlayerManager.h"
#include "model/SystemOrder.h"

namespace devserver::order_rules {

SystemOrder* orderOf(const mox::Player& player, int gid) {
    for (engine::Array* list : {player.sysOrderList.get(), player.sysNpcOrderList.get()}) {
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto* order = dynamic_cast<SystemOrder*>(list->objectAtIndex(i));
            if (order && order->gid == gid)
                return order;
        }
    }
    return nullptr;
}

bool deliverOrder(AccountRules::Turn& turn) {
    SystemOrder* order = orderOf(turn.player, turn.numbers[0]);
    return order && PlayerManager::getInstance()->finishOrder(order, true) == PlayerManager::kDone;
}

}  // namespace devserver::order_rules
