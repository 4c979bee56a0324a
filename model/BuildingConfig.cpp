#include "model/BuildingConfig.h"

#include "model/ConfigKeyTable.h"

BuildingConfig::~BuildingConfig() = default;

BuildingConfig* BuildingConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<BuildingConfig> keys = {
        {"gid", &BuildingConfig::gid},
        {"lockLevel", &BuildingConfig::lockLevel},
        {"tw", &BuildingConfig::tw},
        {"th", &BuildingConfig::th},
        {"width", &BuildingConfig::width},
        {"height", &BuildingConfig::height},
        {"canWhirl", &BuildingConfig::canWhirl},
        {"canMov", &BuildingConfig::canMov},
        {"exp", &BuildingConfig::exp},
        {"buildTime", &BuildingConfig::buildTime},
        {"numLimits", &BuildingConfig::numLimits},
        {"speedTime", &BuildingConfig::speedTime},
        {"outNum", &BuildingConfig::outNum},
        ConfigKey<BuildingConfig>::intList("output", &BuildingConfig::output),
        {"type", &BuildingConfig::type},
        {"showType", &BuildingConfig::showType},
        {"showSubType", &BuildingConfig::showSubType},
        {"showIndex", &BuildingConfig::showIndex},
        {"capacity", &BuildingConfig::capacity},
        {"addCapacityMoney", &BuildingConfig::addCapacityMoney},
        {"tool", &BuildingConfig::tool},
        {"removeTool", &BuildingConfig::removeTool},
        {"maxStar", &BuildingConfig::maxStar},
        ConfigKey<BuildingConfig>::intList("starExp", &BuildingConfig::starExp),
        {"starEff", &BuildingConfig::starEff},
        {"starSpeedTime", &BuildingConfig::starSpeedTime},
        ConfigKey<BuildingConfig>::intList("states", &BuildingConfig::states),
        {"extGoldByNum", &BuildingConfig::extGoldByNum},
        {"repairNeedGold", &BuildingConfig::repairNeedGold},
        {"material", &BuildingConfig::material},
    };
    return keys.create(node);
}

int BuildingConfig::getMaxNum() {
    return GameConfig::getMaxNum(numLimits);
}

bool BuildingConfig::checkCanOutPut(int id) const {
    for (std::size_t i = 0; i < countOf(output.get()); ++i) {
        if (intAt(output.get(), i) == id)
            return true;
    }
    return false;
}

int BuildingConfig::getDefaultSubType(int n) const {
    if (showSubType <= 0)
        return 0;
    for (int k = 1; k <= n && k <= 31; ++k) {
        if (checkIsInSubType(k))
            return k;
    }
    return 0;
}

bool BuildingConfig::checkIsInSubType(int k) const {
    if (k == 0)
        return true;
    if (k < 1 || k > 32)
        return false;
    return (static_cast<unsigned>(showSubType) >> (k - 1) & 1u) != 0;
}
