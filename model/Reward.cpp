#include "model/Reward.h"

#include "model/ModelKeyTable.h"

Reward::~Reward() = default;

Reward* Reward::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<Reward>;
    static const K keys = {
        K::text<&Reward::title>("title"),
        K::text<&Reward::message>("message"),
        K::text<&Reward::rewardItems>("rewardItems"),
        K::text<&Reward::rewardKey>("rewardKey"),
        K::wide<&Reward::endTime>("endTime"),
    };
    return keys.create(node);
}
