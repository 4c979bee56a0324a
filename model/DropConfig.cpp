/*
 * Reads a drop table's items text, a comma-separated list of entries with colon-separated fields,
 * and draws from it or lists what it could give. Both paths resolve an entry's id to an item or
 * building row and leave out rows above the host's level. Only dropItem draws, and it uses the
 * host's own generator, so a call to it moves the state that later draws depend on.
 */
#include "model/DropConfig.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/BuildingConfig.h"
#include "model/ConfigKeyTable.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {

// Type 3 reads an entry's third field as its weight, and type 1 replaces the pieces in the second
// field with the table's num. Other types take the second field and equal weights.
constexpr int kWeightedType = 3;
constexpr int kFixedPiecesType = 1;

// The row of an entry's id; an id without a row is logged and declared out of step.
GameConfig* entryRow(int id) {
    GameConfig* row = DropConfig::itemOrBuildingRow(id);
    if (row == nullptr) {
        engine::log("drop Item error type %d", id);
        GameData::getInstance()->throwDataNoSync();
    }
    return row;
}

// A missing field reads as 0, and so does one without a leading number, so a short entry gives no
// error here.
int fieldAt(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? std::atoi(fields[index].c_str()) : 0;
}

}  // namespace

DropConfig::~DropConfig() = default;

DropConfig* DropConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<DropConfig> keys = {
        {"gid", &DropConfig::gid},   {"lockLevel", &DropConfig::lockLevel}, {"items", &DropConfig::items},
        {"type", &DropConfig::type}, {"typeNum", &DropConfig::typeNum},     {"num", &DropConfig::num},
    };
    return keys.create(node);
}

// Items are looked up first, so an id present in both tables means the item.
GameConfig* DropConfig::itemOrBuildingRow(int id) {
    if (GameConfig* item = GameConfig::getRow<ItemConfig>(id))
        return item;
    return GameConfig::getRow<BuildingConfig>(id);
}

DropConfig* DropConfig::forPlayer(const engine::Array* dropIds) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    int index = host != nullptr ? host->randomType : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= countOf(dropIds))
        index = 0;
    return GameConfig::getRow<DropConfig>(intAt(dropIds, static_cast<std::size_t>(index)));
}

engine::Dictionary* DropConfig::dropItem() {
    auto* result = engine::Dictionary::create();
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (items.empty() || host == nullptr)
        return result;

    struct Candidate {
        std::string id;
        int pieces;
    };
    // Runs parallel to weights: position j in both belongs to the same entry, so every add and
    // erase must be made on both.
    std::vector<Candidate> candidates;
    std::vector<int> weights;
    for (const std::string& entry : velquorn_split(items, ",")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        GameConfig* row = entryRow(fieldAt(fields, 0));
        if (row == nullptr || host->level < row->lockLevel)
            continue;
        // For "101:2:50", type 3 gives 2 pieces at weight 50, type 1 with num 5 gives 5 pieces at
        // weight 1, and another type gives 2 pieces at weight 1.
        candidates.push_back({fields[0], type == kFixedPiecesType ? num : fieldAt(fields, 1)});
        weights.push_back(type == kWeightedType ? fieldAt(fields, 2) : 1);
    }

    // Draws without putting back, so an entry is picked at most once. With typeNum 3 and two
    // eligible entries, the loop ends after two draws.
    for (int drawn = 0; drawn < typeNum && !candidates.empty(); ++drawn) {
        // The pick stops at the last candidate, so a malformed weight cannot walk past the list.
        auto j = static_cast<std::size_t>(host->weightedPick(weights));
        result->setObject(engine::Integer::create(candidates[j].pieces), candidates[j].id);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(j));
    }
    return result;
}

// Ignores weights, type and typeNum: an entry is listed as soon as its row exists and the host's
// level reaches it.
engine::Array* DropConfig::getMayBeDropItem() {
    auto* ids = engine::Array::create();
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (items.empty() || host == nullptr)
        return ids;
    for (const std::string& entry : velquorn_split(items, ",")) {
        int id = fieldAt(velquorn_split(entry, ":"), 0);
        GameConfig* row = entryRow(id);
        if (row != nullptr && row->lockLevel <= host->level)
            ids->addObject(engine::Integer::create(id));
    }
    return ids;
}
