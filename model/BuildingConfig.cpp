/*
 * Reads the rows that describe kinds of building and answers questions about them for the host
 * player. Limits and prices depend on the farm as it stands: getCurNum counts the placed copies,
 * checkNumLimit compares that with the level's maximum, and getMaterial raises the gold by it. A
 * purchase therefore asks checkCanBuild, then getMaterial, then createBuilding, all before the new
 * copy joins the farm. The picture methods look for a file by gid and fall back when there is
 * none.
 */
#include "model/BuildingConfig.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/ConfigKeyTable.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"

namespace {

// Kinds whose clip stands in for a kind without its own: obstacles, and every other kind.
constexpr int kFallbackObstacleAni = 2003;
constexpr int kFallbackAni = 10008;

std::string imagePath(int id, const char* suffix = ".png") {
    return "var/build/image/" + std::to_string(id) + suffix;
}

std::string iconPath(int id) {
    return "var/build/icon/" + std::to_string(id) + ".png";
}

std::string aniPath(int id) {
    return "var/animation/building/" + std::to_string(id);
}

}  // namespace

BuildingConfig::~BuildingConfig() = default;

BuildingConfig* BuildingConfig::generateByAmf(mox::MoxASObject* node) {
    // Built once and shared by every row. A new field needs an entry here, or it keeps its default
    // from the header; integer lists go through intList.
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

int BuildingConfig::getCurNum() {
    mox::Player* host = model::hostPlayer();
    if (host == nullptr || !host->buildList)
        return 0;
    int placed = 0;
    // The cast is unchecked, so buildList must hold nothing but Building objects.
    for (engine::Ref* value : host->buildList->snapshot())
        placed += static_cast<Building*>(value)->cid == gid ? 1 : 0;
    return placed;
}

bool BuildingConfig::checkNumLimit(int n) {
    int limit = getMaxNum();
    // With a limit of 5 and 4 placed, one more fits (5 >= 1 + 4); with 5 placed it does not.
    return limit == -1 || limit >= n + getCurNum();
}

bool BuildingConfig::checkCanBuild() {
    auto level = hostLevel();
    // Without a host level to compare, nothing can be built.
    if (!level || *level < lockLevel)
        return false;
    return checkNumLimit(1);
}

// Builds a new dictionary at each call from the copies placed at that moment. A caller that checks
// now and charges later must keep the one it got.
engine::Dictionary* BuildingConfig::getMaterial() {
    if (material.empty() || model::hostPlayer() == nullptr)
        return nullptr;
    auto* price = engine::Dictionary::create();
    for (auto& [id, amount] : parseItemList(material)) {
        // Only the gold entry grows: 100 gold with extGoldByNum 50 and two copies placed gives
        // 200. A price that lists no gold gets none added.
        if (extGoldByNum != 0 && std::atoi(id.c_str()) == ItemConfig::kGold)
            amount += extGoldByNum * getCurNum();
        price->setObject(engine::Integer::create(amount), id);
    }
    return price;
}

// Goes through getMaterial, so the growth for placed copies is included; call it before adding the
// building to get the gold of its own purchase.
int BuildingConfig::createNeedGold() {
    engine::Dictionary* price = getMaterial();
    return price != nullptr ? model::countIn(price, std::to_string(ItemConfig::kGold)) : 0;
}

std::string BuildingConfig::getImage() {
    std::string path = imagePath(gid);
    if (model::fileExists(path))
        return path;
    engine::log("BuildingConfig image no eixt %d", gid);
    return kDefaultImage;
}

// A missing second picture gives empty text and no log line, unlike getImage, so callers must test
// for it.
std::string BuildingConfig::getImage1() const {
    std::string path = imagePath(gid, "_1.png");
    return model::fileExists(path) ? path : std::string();
}

std::string BuildingConfig::getIcon() const {
    std::string path = iconPath(gid);
    if (model::fileExists(path))
        return path;
    engine::log("BuildingConfig icon no eixt %d", gid);
    return kDefaultImage;
}

std::string BuildingConfig::getAni() const {
    std::string name = aniPath(gid);
    // The test adds the .ani extension, but the name is returned without it.
    if (model::fileExists(name + ".ani"))
        return name;
    engine::log("----------------------------BuildingConfig Ani not exist %d", gid);
    return aniPath(type == kObstacle ? kFallbackObstacleAni : kFallbackAni);
}

bool BuildingConfig::checkCanOutPut(int id) const {
    for (std::size_t i = 0; i < countOf(output.get()); ++i) {
        if (intAt(output.get(), i) == id)
            return true;
    }
    return false;
}

// Tries the tabs in rising order. For showSubType 6 (binary 110), tab 1 is not set and tab 2 is,
// so n of 2 or more gives 2 and n of 1 gives 0.
int BuildingConfig::getDefaultSubType(int n) const {
    if (showSubType <= 0)
        return 0;
    for (int k = 1; k <= n && k <= 31; ++k) {
        if (checkIsInSubType(k))
            return k;
    }
    return 0;
}

// Tab 0 takes in every kind. Tab k reads bit k - 1: for showSubType 6, tab 3 shifts by 2 and finds
// 1.
bool BuildingConfig::checkIsInSubType(int k) const {
    if (k == 0)
        return true;
    // Keeps the shift between 0 and 31, the range that is defined for a 32-bit value.
    if (k < 1 || k > 32)
        return false;
    return (static_cast<unsigned>(showSubType) >> (k - 1) & 1u) != 0;
}

Building* BuildingConfig::createBuilding() const {
    mox::Player* host = model::hostPlayer();
    if (host == nullptr)
        return nullptr;
    Building* building = Building::create(gid, host->nextCurOid(), static_cast<int>(model::now()));
    // The same buildTime test decides in BuildingActions::payFor whether experience is given at
    // once; the two must agree.
    building->status = buildTime == 0 ? Building::kIdle : Building::kUnderConstruction;
    return building;
}

// Missing input gives an empty dictionary rather than null.
engine::Dictionary* BuildingConfig::checkLastItemDict(engine::Dictionary* need) const {
    auto* last = engine::Dictionary::create();
    mox::Player* host = model::hostPlayer();
    if (need == nullptr || host == nullptr)
        return last;
    for (const auto& [key, value] : need->snapshot()) {
        auto* count = dynamic_cast<engine::Integer*>(value);
        int id = std::atoi(key.c_str());
        int stock = host->getItems(id);
        // Only an exact match uses up the stock: needing 5 of 5 is listed, needing 5 of 6 or of 4
        // is not.
        if (count == nullptr || count->getValue() != stock)
            continue;
        if (gid == kFarmlandId) {
            ItemConfig* item = GameConfig::getRow<ItemConfig>(id);
            // An item without a config row is judged by the output list alone.
            if (!checkCanOutPut(id) || (item != nullptr && item->checkIsInProductInTuDi()))
                continue;
        }
        last->setObject(engine::Integer::create(stock), key);
    }
    return last;
}
