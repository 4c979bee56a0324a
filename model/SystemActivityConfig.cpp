/*
 * Builds activity rows and turns their packed texts into item dictionaries, site matches and
 * picture paths. targetIds serves two purposes: getNeedItems reads it as items with counts, while
 * the exploration methods read the leading number of each entry as a site id. Item dictionaries
 * are built anew on each call, so changing one does not touch the row.
 */
#include "model/SystemActivityConfig.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/FileUtils.h"
#include "model/ConfigKeyTable.h"
#include "model/ExploreConfig.h"
#include "platform/HelperFunctions.h"

#include <cstdlib>

namespace {

constexpr int kExploreWorld = 0;
// The bounds of the site ids that getExploreImage tries, both included; a target site outside them
// gets no picture there.
constexpr int kFirstSite = 1011;
constexpr int kLastSite = 1099;

}  // namespace

SystemActivityConfig::~SystemActivityConfig() = default;

SystemActivityConfig* SystemActivityConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<SystemActivityConfig> keys = {
        {"gid", &SystemActivityConfig::gid},
        {"lockLevel", &SystemActivityConfig::lockLevel},
        {"type", &SystemActivityConfig::type},
        {"worldType", &SystemActivityConfig::worldType},
        {"rewardMoney", &SystemActivityConfig::rewardMoney},
        {"targetNum", &SystemActivityConfig::targetNum},
        {"personalType", &SystemActivityConfig::personalType},
        {"personalAddType", &SystemActivityConfig::personalAddType},
        {"addFactor", &SystemActivityConfig::addFactor},
        {"targetIds", &SystemActivityConfig::targetIds},
        {"resourceId", &SystemActivityConfig::resourceId},
        ConfigKey<SystemActivityConfig>::intList("personalNums", &SystemActivityConfig::personalNums),
        ConfigKey<SystemActivityConfig>::textList("personalRewards", &SystemActivityConfig::personalRewards),
    };
    return keys.create(node);
}

std::string SystemActivityConfig::getImage() {
    // resourceId lets several rows share one picture; with resourceId 0 and gid 7 the path is
    // "var/activity/7.png". If that file does not exist, the picture of activity 1 stands in.
    std::string path = "var/activity/" + std::to_string(resourceId >= 1 ? resourceId : gid) + ".png";
    return engine::FileUtils::getInstance()->isFileExist(path) ? path : std::string("var/activity/1.png");
}

engine::Dictionary* SystemActivityConfig::getNeedItems(int n) const {
    auto* need = engine::Dictionary::create();
    // An entry of 3 items with n = 4 asks for 12.
    for (const auto& [id, count] : parseItemList(targetIds))
        need->setObject(engine::Integer::create(count * n), id);
    return need;
}

engine::Dictionary* SystemActivityConfig::getRewardItems(int phase) const {
    auto* text =
        personalRewards && phase >= 0
            ? dynamic_cast<engine::String*>(personalRewards->objectAtIndex(static_cast<std::size_t>(phase)))
            : nullptr;
    auto* reward = engine::Dictionary::create();
    // A null text, including an entry that is not a String, leaves the dictionary empty, so
    // callers get an object to read in either case.
    if (text != nullptr) {
        for (const auto& [id, count] : parseItemList(text->getString()))
            reward->setObject(engine::Integer::create(count), id);
    }
    return reward;
}

bool SystemActivityConfig::checkCurExploreIsTarget(int siteId) const {
    // Bonus rows and rows of another world type never match, whatever their targetIds hold.
    if (targetIds.empty() || worldType != kExploreWorld || type == kBonusType)
        return false;
    for (const std::string& entry : velquorn_split(targetIds, ";")) {
        // atoi stops at the first character that is not a digit, so "1011" and "1011:3" both match
        // site 1011.
        if (std::atoi(entry.c_str()) == siteId)
            return true;
    }
    return false;
}

std::string SystemActivityConfig::getExploreImage() const {
    // Ids are tried in rising order, not in the order of the text: for "1030;1012" site 1012 comes
    // first, and 1030 is used only if 1012 has no row.
    for (int site = kFirstSite; site <= kLastSite; ++site) {
        if (!checkCurExploreIsTarget(site))
            continue;
        if (ExploreConfig* row = GameConfig::getRow<ExploreConfig>(site))
            return row->getImage();
    }
    return {};
}
