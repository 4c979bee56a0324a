#include "model/PlayerExplore.h"

#include "app/GameData.h"
#include "model/ExploreConfig.h"
#include "model/ModelKeyTable.h"
#include "model/SpeedUpPrice.h"

PlayerExplore::~PlayerExplore() = default;

PlayerExplore* PlayerExplore::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerExplore>;
    static const K keys = {
        K::integer<&PlayerExplore::configId>("configId"),
        K::integer<&PlayerExplore::status>("status"),
        K::integer<&PlayerExplore::startTime>("startTime"),
        K::integer<&PlayerExplore::useExtItem>("useExtItem"),
        K::intList<&PlayerExplore::npcList>("npcList"),
        K::text<&PlayerExplore::helpers>("helpers"),
        K::integer<&PlayerExplore::exploreLevel>("exploreLevel"),
        K::integer<&PlayerExplore::exploreNum>("exploreNum"),
        K::text<&PlayerExplore::helperItems>("helperItems"),
        K::integer<&PlayerExplore::helperResult>("helperResult"),
    };
    return keys.create(node);
}

double PlayerExplore::finishTime() const {
    ExploreConfig* row = GameConfig::getRow<ExploreConfig>(configId);
    if (status != kExploring || row == nullptr)
        return 0;
    return static_cast<double>(startTime) + row->getTiemByLevel(exploreLevel);
}

int PlayerExplore::speedFinisiNeedMoney() const {
    ExploreConfig* row = GameConfig::getRow<ExploreConfig>(configId);
    if (row == nullptr || row->collectSpeedTime <= 0)
        return 0;
    auto left = static_cast<long long>(finishTime() - GameData::getInstance()->secondNow());
    return speedUpPrice(left, row->collectSpeedTime);
}
