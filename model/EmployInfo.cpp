#include "model/EmployInfo.h"

#include "model/ModelKeyTable.h"
#include "model/PlayerExploreNPC.h"

EmployInfo::~EmployInfo() = default;

EmployInfo* EmployInfo::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<EmployInfo>;
    static const K keys = {
        K::integer<&EmployInfo::lastEmployNpcRefreshTime>("lastEmployNpcRefreshTime"),
        K::intList<&EmployInfo::canEmployNpcList>("canEmployNpcList"),
        K::records<PlayerExploreNPC, &EmployInfo::employNpcList>("employNpcList"),
        K::text<&EmployInfo::employNpcIndexInfo>("employNpcIndexInfo"),
        K::integer<&EmployInfo::maxEmployNpcNum>("maxEmployNpcNum"),
    };
    return keys.create(node);
}
