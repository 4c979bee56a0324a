#include "model/ItemConfig.h"

#include "engine/base/Array.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConfigKeyTable.h"
#include "model/Player.h"
#include "state/GameData.h"

ItemConfig::~ItemConfig() = default;

ItemConfig* ItemConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<ItemConfig> keys = {
        {"gid", &ItemConfig::gid},
        {"lockLevel", &ItemConfig::lockLevel},
        {"productTime", &ItemConfig::productTime},
        {"material", &ItemConfig::material},
        {"sellGold", &ItemConfig::sellGold},
        {"sellExtGold", &ItemConfig::sellExtGold},
        {"defaultGold", &ItemConfig::defaultGold},
        {"buyMoney", &ItemConfig::buyMoney},
        {"exp", &ItemConfig::exp},
        {"putType", &ItemConfig::putType},
        {"speedTime", &ItemConfig::speedTime},
        ConfigKey<ItemConfig>::intList("states", &ItemConfig::states),
        {"orderGold", &ItemConfig::orderGold},
        {"orderExp", &ItemConfig::orderExp},
        {"machineId", &ItemConfig::machineId},
    };
    return keys.create(node);
}

namespace {
constexpr int kGoldEffect = 1;
constexpr int kExpEffect = 2;
constexpr int kTimeEffect = 3;
constexpr double kPercent = 100.0;
}  // namespace

int ItemConfig::starAdjusted(int plain, int effect, bool cut) const {
    if (machineId == 0 || !GameData::exists())
        return plain;
    mox::Player* host = GameData::getInstance()->getPlayer();
    Building* machine = host ? host->getBuildByCid(machineId) : nullptr;
    int e = machine ? machine->curEffect(effect) : 0;
    if (e <= 0)
        return plain;
    double factor = cut ? 1.0 - e / kPercent : 1.0 + e / kPercent;
    return static_cast<int>(plain * factor);
}

int ItemConfig::curOrderGold() const {
    return starAdjusted(orderGold, kGoldEffect, false);
}

int ItemConfig::curOrderExp() const {
    return starAdjusted(orderExp, kExpEffect, false);
}

int ItemConfig::curProductNeedTime() const {
    return starAdjusted(productTime, kTimeEffect, true);
}

bool ItemConfig::checkIsInProductInTuDi() const {
    mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    if (host == nullptr || !host->buildList)
        return false;
    for (engine::Ref* value : host->buildList->snapshot()) {
        auto* building = static_cast<Building*>(value);
        if (building->cid == BuildingConfig::kFarmlandId && building->productCID == gid)
            return true;
    }
    return false;
}
