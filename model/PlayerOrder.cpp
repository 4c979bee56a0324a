#include "model/PlayerOrder.h"

#include "model/ModelKeyTable.h"

PlayerOrder::~PlayerOrder() = default;

PlayerOrder* PlayerOrder::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerOrder>;
    static const K keys = {
        K::integer<&PlayerOrder::itemId>("itemId"),
        K::integer<&PlayerOrder::itemNum>("itemNum"),
        K::integer<&PlayerOrder::gold>("gold"),
        K::integer<&PlayerOrder::ad>("ad"),
        K::integer<&PlayerOrder::status>("status"),
        K::text<&PlayerOrder::buyName>("buyName"),
        K::text<&PlayerOrder::buyShowName>("buyShowName"),
        K::integer<&PlayerOrder::buyTime>("buyTime"),
        K::integer<&PlayerOrder::createTime>("createTime"),
        K::integer<&PlayerOrder::position>("position"),
        K::text<&PlayerOrder::ownName>("ownName"),
        K::text<&PlayerOrder::ownShowName>("ownShowName"),
    };
    return keys.create(node);
}
void PlayerOrder::changeByOrder(const PlayerOrder* other) {
    if (other == nullptr || other == this)
        return;
    itemId = other->itemId;
    itemNum = other->itemNum;
    gold = other->gold;
    ad = other->ad;
    status = other->status;
    buyName = other->buyName;
    buyShowName = other->buyShowName;
    buyTime = other->buyTime;
    createTime = other->createTime;
    position = other->position;
    ownName = other->ownName;
    ownShowName = other->ownShowName;
}
