/*
 * Converts the host's hiring state to and from AMF through one shared key table, so that reading
 * and writing use the same names and field kinds.
 */
#include "model/EmployInfo.h"

#include "model/ModelKeyTable.h"
#include "model/PlayerExploreNPC.h"

EmployInfo::~EmployInfo() = default;

const ModelKeyTable<EmployInfo>& EmployInfo::keys() {
    using K = ModelKeyTable<EmployInfo>;
    // Built once, on the first call. A new field has to be added here to be carried in either
    // direction.
    static const K keys = {
        K::integer<&EmployInfo::lastEmployNpcRefreshTime>("lastEmployNpcRefreshTime"),
        K::intList<&EmployInfo::canEmployNpcList>("canEmployNpcList"),
        K::records<PlayerExploreNPC, &EmployInfo::employNpcList>("employNpcList"),
        K::text<&EmployInfo::employNpcIndexInfo>("employNpcIndexInfo"),
        K::integer<&EmployInfo::maxEmployNpcNum>("maxEmployNpcNum"),
    };
    return keys;
}

mox::MoxASObject* EmployInfo::toAmf() const {
    return keys().encode(*this);
}

EmployInfo* EmployInfo::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}
