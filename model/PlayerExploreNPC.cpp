#include "model/PlayerExploreNPC.h"

#include "app/GameData.h"
#include "model/ModelKeyTable.h"

PlayerExploreNPC::~PlayerExploreNPC() = default;

PlayerExploreNPC* PlayerExploreNPC::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerExploreNPC>;
    static const K keys = {
        K::integer<&PlayerExploreNPC::configId>("configId"),
        K::integer<&PlayerExploreNPC::employTime>("employTime"),
        K::integer<&PlayerExploreNPC::exploreNum>("exploreNum"),
        K::integer<&PlayerExploreNPC::favor>("favor"),
        K::integer<&PlayerExploreNPC::nextExplorTime>("nextExplorTime"),
        K::text<&PlayerExploreNPC::exporeItems>("exporeItems"),
        K::integer<&PlayerExploreNPC::exporeId>("exporeId"),
        K::integer<&PlayerExploreNPC::exporeResult>("exporeResult"),
        K::integer<&PlayerExploreNPC::isMainHelper>("isMainHelper"),
    };
    return keys.create(node);
}

int PlayerExploreNPC::retainCoolTime() const {
    auto left = static_cast<long long>(nextExplorTime - GameData::getInstance()->secondNow());
    return left > 0 ? static_cast<int>(left) : 0;
}

bool PlayerExploreNPC::canExploreNow() const {
    return exporeId <= 0 && retainCoolTime() <= 0;
}
