/*
 * Fills item rows from the config records and answers questions about an item that depend on the
 * host player's state. Order pay and production time pass through one helper that applies the
 * effect of the machine making the item. Stock, planting and materials also start from the host
 * player and have a neutral answer without one. Picture and clip paths are built from the row id
 * and replaced by a default when the file is missing.
 */
#include "model/ItemConfig.h"

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConfigKeyTable.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"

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
// The clip shown for an item without its own.
constexpr int kFallbackAni = 100031;

std::string aniPath(int id) {
    return "var/animation/item/" + std::to_string(id);
}

}  // namespace

// Applies a percentage effect of the host's machine to a plain value, as a raise or, with cut set,
// as a reduction. The plain value comes back unchanged when the item names no machine, there is no
// host, the host lacks the machine or the effect is not positive.
int ItemConfig::starAdjusted(int plain, int effect, bool cut) const {
    mox::Player* host = model::hostPlayer();
    if (machineId == 0 || host == nullptr)
        return plain;
    Building* machine = host->getBuildByCid(machineId);
    int e = machine ? machine->curEffect(effect) : 0;
    if (e <= 0)
        return plain;
    // An effect of 25 turns 50 gold into 62.5, which the cast below truncates to 62; with cut set,
    // 100 seconds become 75.
    double factor = cut ? 1.0 - e / kPercent : 1.0 + e / kPercent;
    return static_cast<int>(plain * factor);
}

int ItemConfig::curOrderGold() const {
    return starAdjusted(orderGold, kGoldEffect, false);
}

int ItemConfig::curOrderExp() const {
    return starAdjusted(orderExp, kExpEffect, false);
}

// The only one of the three that passes cut as true, since a better machine shortens the time
// while it raises gold and experience.
int ItemConfig::curProductNeedTime() const {
    return starAdjusted(productTime, kTimeEffect, true);
}

bool ItemConfig::checkIsInProductInTuDi() const {
    mox::Player* host = model::hostPlayer();
    if (host == nullptr || !host->buildList)
        return false;
    for (engine::Ref* value : host->buildList->snapshot()) {
        auto* building = static_cast<Building*>(value);
        // Both conditions are needed: other buildings also have a productCID, and only farmland
        // counts here.
        if (building->cid == BuildingConfig::kFarmlandId && building->productCID == gid)
            return true;
    }
    return false;
}

int ItemConfig::getCurNum() {
    mox::Player* host = model::hostPlayer();
    return host != nullptr ? host->getItems(gid) : 0;
}

// The list itself comes from the row alone, yet the host is required, so a null result can mean
// either no host or no materials.
engine::Dictionary* ItemConfig::getMaterial() const {
    return model::hostPlayer() != nullptr ? createItemDict(material) : nullptr;
}

std::string ItemConfig::getImage() {
    std::string path = "var/item/" + std::to_string(gid) + ".png";
    return model::fileExists(path) ? path : kDefaultImage;
}

std::string ItemConfig::getAni() const {
    std::string name = aniPath(gid);
    // The extension is added only for the check; callers get the path without ".ani".
    if (model::fileExists(name + ".ani"))
        return name;
    engine::log("----------------------------ItemAni not exist %d", gid);
    // The fallback clip is returned without checking that its own file exists.
    return aniPath(kFallbackAni);
}
