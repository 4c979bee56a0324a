#include "model/SystemOrder.h"

#include "model/ModelKeyTable.h"

SystemOrder::~SystemOrder() = default;

SystemOrder* SystemOrder::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<SystemOrder>;
    static const K keys = {
        K::integer<&SystemOrder::cid>("cid"),
        K::integer<&SystemOrder::status>("status"),
        K::integer<&SystemOrder::createTime>("createTime"),
        K::integer<&SystemOrder::coolTime>("coolTime"),
        K::integer<&SystemOrder::leaveTime>("leaveTime"),
        K::integer<&SystemOrder::exp>("exp"),
        K::integer<&SystemOrder::gold>("gold"),
        K::integer<&SystemOrder::card>("card"),
        K::text<&SystemOrder::needItems>("needItems"),
        K::integer<&SystemOrder::npcId>("npcId"),
        K::integer<&SystemOrder::type>("type"),
    };
    return keys.create(node);
}
