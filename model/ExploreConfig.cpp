/*
 * Loads exploration sites and reads their per-level lists, where level 1 sits at index 0. Drops
 * take two steps: levelDrops cuts the level's text into drop table ids, then each id leads to a
 * DropConfig row. exploreGetItems draws from the one table picked by an outcome index, while
 * canGetItemByLevel gathers the possible items of all the level's tables.
 */
#include "model/ExploreConfig.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/FileUtils.h"
#include "model/ConfigKeyTable.h"
#include "model/DropConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"

namespace {

// The drop table ids of a level's text, in outcome order.
std::vector<std::string> levelDrops(const engine::Array* dropIDs, int level) {
    // The range test comes first because level - 1 is cast to an unsigned index: level 0 would
    // wrap to a huge number. With three entries, levels 1 to 3 pass and 4 gives an empty list.
    if (dropIDs == nullptr || level < 1 || static_cast<std::size_t>(level) > dropIDs->count())
        return {};
    auto* text = dynamic_cast<engine::String*>(dropIDs->objectAtIndex(static_cast<std::size_t>(level - 1)));
    return text != nullptr ? velquorn_split(text->getString(), ";") : std::vector<std::string>();
}

}  // namespace

ExploreConfig::~ExploreConfig() = default;

ExploreConfig* ExploreConfig::generateByAmf(mox::MoxASObject* node) {
    // The table is built once, on the first call, and serves every later row. The list fields need
    // intList or textList to become arrays.
    static const ConfigKeyTable<ExploreConfig> keys = {
        {"gid", &ExploreConfig::gid},
        {"lockLevel", &ExploreConfig::lockLevel},
        {"type", &ExploreConfig::type},
        {"npcNum", &ExploreConfig::npcNum},
        {"badgeNum", &ExploreConfig::badgeNum},
        {"collectSpeedTime", &ExploreConfig::collectSpeedTime},
        ConfigKey<ExploreConfig>::intList("coolTime", &ExploreConfig::coolTime),
        ConfigKey<ExploreConfig>::intList("collectTime", &ExploreConfig::collectTime),
        ConfigKey<ExploreConfig>::intList("exp", &ExploreConfig::exp),
        ConfigKey<ExploreConfig>::intList("gold", &ExploreConfig::gold),
        ConfigKey<ExploreConfig>::intList("probability", &ExploreConfig::probability),
        ConfigKey<ExploreConfig>::intList("levelExp", &ExploreConfig::levelExp),
        ConfigKey<ExploreConfig>::textList("dropIDs", &ExploreConfig::dropIDs),
    };
    return keys.create(node);
}

int ExploreConfig::levelValue(const engine::Array* list, int level) {
    // Level 0, an exploration without a chosen level, must give 0 here instead of wrapping to a
    // huge index.
    if (level < 1)
        return 0;
    return intAt(list, static_cast<std::size_t>(level - 1));
}

std::string ExploreConfig::getImage() {
    std::string path = "var/explore/" + std::to_string(gid) + ".png";
    // A site without a picture of its own falls back to the one of site 1012.
    return engine::FileUtils::getInstance()->isFileExist(path) ? path : std::string("var/explore/1012.png");
}

// Counted from level 1, as every caller passes the level (counted from 0, level 1 showed level 2's
// title and level 3 none).
std::string ExploreConfig::getTitleByLevel(int level) {
    switch (level) {
        case 1:
            return getLocalizedString("exploreLevel1", "基础探索");
        case 2:
            return getLocalizedString("exploreLevel2", "进阶探索");
        case 3:
            return getLocalizedString("exploreLevel3", "高级探索");
        default:
            return {};
    }
}

std::string ExploreConfig::exploreGetItems(int level, int index) {
    std::vector<std::string> drops = levelDrops(dropIDs.get(), level);
    // The index is the outcome, counted from 0: for the text "7;8;9", index 2 picks table 9 and
    // index 3 gives an empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= drops.size())
        return {};
    DropConfig* drop =
        GameConfig::getRow<DropConfig>(std::atoi(drops[static_cast<std::size_t>(index)].c_str()));
    if (drop == nullptr)
        return {};
    std::string ids;
    // Just the keys are joined, so keys 12 and 15 become "12,15"; the values stored with them are
    // not passed on.
    for (const auto& entry : *drop->dropItem()) {
        if (!ids.empty())
            ids += ",";
        ids += entry.first;
    }
    return ids;
}

engine::Array* ExploreConfig::canGetItemByLevel(int level) {
    auto* ids = engine::Array::create();
    std::vector<int> seen;
    for (const std::string& dropId : levelDrops(dropIDs.get(), level)) {
        DropConfig* drop = GameConfig::getRow<DropConfig>(std::atoi(dropId.c_str()));
        if (drop == nullptr)
            continue;
        // The order of first appearance is kept: tables giving 3, 5 and 5, 7 yield 3, 5, 7. The
        // cast is unchecked, so getMayBeDropItem must hold engine integers and nothing else.
        for (engine::Ref* value : *drop->getMayBeDropItem()) {
            int id = static_cast<engine::Integer*>(value)->getValue();
            if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
                seen.push_back(id);
                ids->addObject(engine::Integer::create(id));
            }
        }
    }
    return ids;
}
