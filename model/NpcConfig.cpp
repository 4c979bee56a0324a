/*
 * Loads character rows and derives from them picture and animation paths, the items an exploration
 * uses up and a random order. Pictures and animations follow the same fallback: the file of
 * resourceId, then the file of the row's gid, then a fixed default. Needed items and order ids are
 * kept as text separated by semicolons and parsed on each call. Choosing an order also needs the
 * host, for its level and its random draw.
 */
#include "model/NpcConfig.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "model/ConfigKeyTable.h"
#include "model/Player.h"
#include "model/SystemOrderConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"

namespace {

// Used as the last resort without a check that the file exists.
constexpr const char* kDefaultAni = "var/animation/npc/30001";

bool exists(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

// The picture of the resource number, else of the row id, else the default picture.
std::string pictureOf(const char* folder, int resourceId, int rowId) {
    // With resourceId 7 and rowId 12 the search tries 7.png, then 12.png. A resourceId of 0 or
    // less goes straight to the row id.
    if (resourceId > 0) {
        std::string path = folder + std::to_string(resourceId) + ".png";
        if (exists(path))
            return path;
    }
    std::string path = folder + std::to_string(rowId) + ".png";
    return exists(path) ? path : std::string(GameConfig::kDefaultImage);
}

}  // namespace

NpcConfig::~NpcConfig() = default;

NpcConfig* NpcConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<NpcConfig> keys = {
        {"gid", &NpcConfig::gid},
        {"lockLevel", &NpcConfig::lockLevel},
        {"type", &NpcConfig::type},
        {"exp", &NpcConfig::exp},
        {"orderIds", &NpcConfig::orderIds},
        {"resourceId", &NpcConfig::resourceId},
        {"eType", &NpcConfig::eType},
        {"gold", &NpcConfig::gold},
        {"money", &NpcConfig::money},
        ConfigKey<NpcConfig>::intList("levelExp", &NpcConfig::levelExp),
        {"needItems", &NpcConfig::needItems},
        ConfigKey<NpcConfig>::intList("needItemFactor", &NpcConfig::needItemFactor),
        ConfigKey<NpcConfig>::intList("lvGetItemFactor", &NpcConfig::lvGetItemFactor),
        {"typeFactor", &NpcConfig::typeFactor},
    };
    return keys.create(node);
}

std::string NpcConfig::getImage() {
    return pictureOf("var/npc/", resourceId, gid);
}

std::string NpcConfig::getHeadImage() const {
    return pictureOf("var/npc/head/", resourceId, gid);
}

std::string NpcConfig::getAniName() const {
    if (resourceId > 0) {
        std::string base = "var/animation/npc/" + std::to_string(resourceId);
        if (exists(base + ".ani"))
            return base;
    }
    std::string base = "var/animation/npc/" + std::to_string(gid);
    return exists(base + ".ani") ? base : std::string(kDefaultAni);
}

std::string NpcConfig::getAniInstanName(int result) {
    // Indexed by the outcome, so the order matters: 0 is fail, 1 is success2 and 2 is success1.
    // The clamp keeps the index inside the array, reading -1 as 0 and 5 as 2.
    static const std::array<const char*, 3> kClips = {"fail", "success2", "success1"};
    return kClips[static_cast<std::size_t>(std::clamp(result, 0, 2))];
}

std::string NpcConfig::getJobDesc() const {
    // Row 5 gives the key "NpcConfig:Job:5".
    std::string key = std::string(kTableName) + ":Job:" + std::to_string(gid);
    return getLocalizedString123(key, key);
}

engine::Dictionary* NpcConfig::getNeedForExplor(float factor) const {
    if (needItems.empty())
        return nullptr;
    // Text without a single usable pair gives an empty dictionary, not null.
    auto* need = engine::Dictionary::create();
    for (const std::string& entry : velquorn_split(needItems, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() < 2)
            continue;
        // The scaled count is cut to a whole number: "3:5" with factor 1.5 gives 7.5, stored as 7
        // under the key "3". Passing the id through atoi drops leading zeros, so "03" ends up
        // under "3" as well.
        float scaled = static_cast<float>(std::atoi(fields[1].c_str())) * factor;
        need->setObject(engine::Integer::create(static_cast<int>(scaled)),
                        std::to_string(std::atoi(fields[0].c_str())));
    }
    return need;
}

int NpcConfig::randOrderId() const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (orderIds.empty() || host == nullptr)
        return 0;
    std::vector<int> kept;
    for (const std::string& entry : velquorn_split(orderIds, ";")) {
        SystemOrderConfig* row = GameConfig::getRow<SystemOrderConfig>(std::atoi(entry.c_str()));
        if (row == nullptr) {
            engine::logText("error SystemOrderConfig is null " + entry);
            continue;
        }
        // Both ends are inclusive: a host at level 8 keeps orders for levels 5 to 8 and 8 to 20.
        // An order listed twice is kept twice and takes two places in the draw.
        if (host->level >= row->lockLevel && host->level <= row->maxLevel)
            kept.push_back(row->gid);
    }
    // Leaving here means no random value is drawn when no order fits.
    if (kept.empty())
        return 0;
    return kept[static_cast<std::size_t>(host->nextRandValue(0, static_cast<int>(kept.size())))];
}
