/*
 * Gives the model's rules short ways to the global game state, the config rows and the engine's
 * files. Player look-ups and counts answer null or 0 when something is absent, so callers can
 * chain them with a single check.
 */
#include "model/ModelHelpers.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Integer.h"
#include "engine/core/FileUtils.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace model {

ItemConfig* itemRow(int id) {
    // Ids up to 3 are the currencies, so they and any zero or negative id end here without a row
    // search.
    if (id <= ItemConfig::kExperience)
        return nullptr;
    return GameConfig::getRow<ItemConfig>(id);
}

bool canBeGiven(int id) {
    // Id 2 passes by the range alone; a larger id needs an item row or, failing that, a building
    // row.
    return (id >= ItemConfig::kGold && id <= ItemConfig::kExperience) || itemRow(id) ||
           GameConfig::getRow<BuildingConfig>(id);
}

double now() {
    return GameData::getInstance()->secondNow();
}

mox::Player* hostPlayer() {
    // The existence test comes first, so a missing global state gives null without asking for the
    // instance.
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

mox::Player* shownPlayer() {
    return GameData::exists() ? GameData::getInstance()->getCurShowPlayer() : nullptr;
}

int countIn(const engine::Dictionary* map, const std::string& key) {
    if (map == nullptr)
        return 0;
    // A value of another type counts as 0, the same as a missing key.
    auto* value = dynamic_cast<engine::Integer*>(map->objectForKey(key));
    return value != nullptr ? value->getValue() : 0;
}

bool fileExists(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

engine::Point screenCentre() {
    return GameMapUtilSeam::get()->getMapPositionInScreenCenter();
}

}  // namespace model
