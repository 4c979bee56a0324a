#include "model/FeedAnimalConfig.h"

#include "model/ConfigKeyTable.h"

FeedAnimalConfig::~FeedAnimalConfig() = default;

FeedAnimalConfig* FeedAnimalConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<FeedAnimalConfig> keys = {
        {"gid", &FeedAnimalConfig::gid},
        {"lockLevel", &FeedAnimalConfig::lockLevel},
        {"type", &FeedAnimalConfig::type},
        {"eatcid", &FeedAnimalConfig::eatcid},
        {"outputTime", &FeedAnimalConfig::outputTime},
        {"outputCID", &FeedAnimalConfig::outputCID},
        {"aType", &FeedAnimalConfig::aType},
        {"showIndex", &FeedAnimalConfig::showIndex},
        {"exp", &FeedAnimalConfig::exp},
        {"speedTime", &FeedAnimalConfig::speedTime},
        {"materialFactor", &FeedAnimalConfig::materialFactor},
        {"numLimits", &FeedAnimalConfig::numLimits},
        {"material", &FeedAnimalConfig::material},
    };
    return keys.create(node);
}

int FeedAnimalConfig::getMaxNum() {
    return GameConfig::getMaxNum(numLimits);
}
