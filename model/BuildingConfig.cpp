#include "model/BuildingConfig.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/Building.h"
#include "model/ConfigKeyTable.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "state/GameData.h"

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

Building* BuildingConfig::createBuilding() const {
    mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    if (host == nullptr)
        return nullptr;
    Building* building =
        Building::create(gid, host->nextCurOid(), static_cast<int>(GameData::getInstance()->secondNow()));
    building->status = buildTime == 0 ? Building::kIdle : Building::kUnderConstruction;
    return building;
}

engine::Dictionary* BuildingConfig::checkLastItemDict(engine::Dictionary* need) const {
    auto* last = engine::Dictionary::create();
    mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    if (need == nullptr || host == nullptr)
        return last;
    for (const auto& [key, value] : need->snapshot()) {
        auto* count = dynamic_cast<engine::Integer*>(value);
        int id = std::atoi(key.c_str());
        int stock = host->getItems(id);
        if (count == nullptr || count->getValue() != stock)
            continue;
        if (gid == kFarmlandId) {
            ItemConfig* item = GameConfig::getRow<ItemConfig>(id);
            if (!checkCanOutPut(id) || (item != nullptr && item->checkIsInProductInTuDi()))
                continue;
        }
        last->setObject(engine::Integer::create(stock), key);
    }
    return last;
}
