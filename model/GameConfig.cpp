/*
 * Turns a decoded package into a dictionary of row tables, keeps the dictionary that is current,
 * and supplies the value conversions the row classes share. Building and publishing are separate
 * steps: createGameConfig only returns a dictionary, and lookups see it after setCurrentConfig.
 * The host level comes from an installed source, the second piece of shared state; without it rows
 * count as locked and level limits as 0. The value readers accept a null node or an unexpected
 * kind and give zero or empty text instead of failing.
 */
#include "model/GameConfig.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/base/String.h"
#include "model/ConfigRowFactory.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"

namespace {

// A static inside a function is made on first use, so it is ready even for a caller that runs
// during static initialisation. The RefPtr keeps the current dictionary alive between lookups.
engine::RefPtr<engine::Dictionary>& currentDictionary() {
    static engine::RefPtr<engine::Dictionary> dictionary;
    return dictionary;
}

GameConfig::HostLevelSource& hostLevelSource() {
    static GameConfig::HostLevelSource source;
    return source;
}

// The builders ask this before they touch a node's children, so a null node or a plain value is
// turned away in one place.
bool hasMembers(mox::MoxASObject* node) {
    if (node == nullptr)
        return false;
    auto type = node->getType();
    return type == mox::kAmfArray || type == mox::kAmfObject;
}

// Replaces a child of the node by a null node, which frees the child's tree when the node held the
// only reference to it.
void freeChild(mox::MoxASObject* node, mox::MoxASObject* child) {
    engine::Array* children = node->getChildren();
    // Replacing the child rather than removing it leaves the other children at their indexes.
    const std::size_t at = children->indexOfObject(child);
    if (at != engine::Array::npos)
        children->replaceObjectAtIndex(at, mox::MoxASObject::create());
}

engine::Dictionary* buildTables(mox::MoxASObject* root, bool freeBuiltTables) {
    auto* config = engine::Dictionary::create();
    // A root of the wrong kind gives an empty dictionary, not null.
    if (!hasMembers(root))
        return config;
    for (const char* name : GameConfig::tableNames()) {
        mox::MoxASObject* tableNode = root->valueForKey(name);
        // A missing or empty table gets no entry, so a later lookup of it returns null rather than
        // an empty dictionary.
        if (!hasMembers(tableNode) || tableNode->getChildCount() == 0)
            continue;
        ConfigRowGenerator generate = configRowGenerator(name);
        if (generate == nullptr)
            continue;
        auto* table = engine::Dictionary::createWithCapacity(tableNode->getChildCount());
        tableNode->forEachChild([&](mox::MoxASObject* rowNode) {
            // The row's place in the index is fetched while the row is built.
            table->prefetch(rowNode->getMemberName());
            GameConfig* row = generate(rowNode);
            // The row is stored under its member name, not under its gid. Lookups by id search for
            // the decimal text of the id, so the member name must be exactly that text for the row
            // to be found. A row the generator declines is left out.
            if (row != nullptr)
                table->setObject(row, rowNode->getMemberName());
        });
        config->setObject(table, name);
        // This has to follow the building of all rows, and tableNode must not be used afterwards,
        // because the call may destroy it.
        if (freeBuiltTables)
            freeChild(root, tableNode);
    }
    return config;
}

std::string formatKey(const char* form, std::string_view table, int id) {
    char key[256];
    // A string_view need not end in a null character, so its length is passed along with its
    // pointer. Table "ItemConfig" and id 7 with the name form give "ItemConfig:name:7"; text
    // beyond 255 characters is cut.
    std::snprintf(key, sizeof key, form, static_cast<int>(table.size()), table.data(), id);
    return key;
}

}  // namespace

const std::array<const char*, GameConfig::kTableCount>& GameConfig::tableNames() {
    // The order here is the order in which tables are built. The list must hold exactly
    // kTableCount names: a shorter one would still compile and leave null pointers at the end.
    static const std::array<const char*, kTableCount> names = {
        "IngotConfig",       "AchievementConfig",    "BuildingConfig",     "FeedAnimalConfig",
        "ItemConfig",        "PlayerExpSheetConfig", "RoadsideShopConfig", "SystemConfig",
        "LevelRewardConfig", "SystemOrderConfig",    "NpcConfig",          "ExploreConfig",
        "DropConfig",        "MysteryBoxConfig",     "OfferConfig",        "PaperConfig",
        "TurntableConfig",   "EmployHouseConfig",    "CollectDropConfig",  "WarehouseConfig",
        "GranaryConfig",     "ExpansionConfig",      "MoneyToGoldConfig",  "CardBonusConfig",
        "GuildLvDataConfig", "GuildPositionConfig",  "SystemMailConfig",   "SystemActivityConfig"};
    return names;
}

bool GameConfig::isUnlock() {
    // Without a host player the row is locked, whatever its lockLevel. The level itself is enough:
    // lockLevel 5 opens at level 5.
    auto level = hostLevel();
    return level && *level >= lockLevel;
}

std::string GameConfig::getName() {
    std::string key = formatKey("%.*s:name:%d", tableName, gid);
    return getLocalizedString(key.c_str(), key.c_str());
}

std::string GameConfig::getDesc() {
    std::string key = formatKey("%.*s:desc:%d", tableName, gid);
    return getLocalizedString(key.c_str(), key.c_str());
}

std::string GameConfig::getImage() {
    return kDefaultImage;
}

int GameConfig::getMaxNum() {
    return -1;
}

int GameConfig::getCurNum() {
    return 0;
}

engine::Dictionary* GameConfig::createGameConfig(mox::MoxASObject* root) {
    return buildTables(root, false);
}

engine::Dictionary* GameConfig::createGameConfigFreeingTables(mox::MoxASObject* root) {
    return buildTables(root, true);
}

engine::Dictionary* GameConfig::getConfig(std::string_view tableName) {
    auto& config = currentDictionary();
    if (!config)
        return nullptr;
    // The cast passes null through, so a missing table and an entry that is no dictionary look the
    // same to the caller.
    return dynamic_cast<engine::Dictionary*>(config->objectForKey(tableName));
}

GameConfig* GameConfig::getConfig(std::string_view tableName, int id) {
    engine::Dictionary* table = getConfig(tableName);
    if (table == nullptr)
        return nullptr;
    return dynamic_cast<GameConfig*>(table->objectForKey(std::to_string(id)));
}

void GameConfig::setCurrentConfig(engine::Dictionary* config) {
    // The hold on the previous dictionary ends here. Rows taken from it earlier stay valid only
    // while something else keeps them alive, so look them up again after a load.
    currentDictionary() = config;
}

engine::Dictionary* GameConfig::currentConfig() {
    return currentDictionary().get();
}

void GameConfig::setHostLevelSource(HostLevelSource source) {
    hostLevelSource() = std::move(source);
}

std::optional<int> GameConfig::hostLevel() {
    auto& source = hostLevelSource();
    // Calling an empty std::function throws, so a source that was not installed yet is answered as
    // no host player.
    if (!source)
        return std::nullopt;
    return source();
}

engine::Array* GameConfig::createIntegerArray(mox::MoxASObject* node) {
    if (!hasMembers(node))
        return nullptr;
    auto* list = engine::Array::createWithCapacity(node->getChildCount());
    node->forEachChild([list](mox::MoxASObject* element) {
        auto* value = new engine::Integer(intValue(element));
        list->addObject(value);
        // The list holds its own reference; this gives up the one from new, so the list is left as
        // the owner.
        value->release();
    });
    return list;
}

engine::Array* GameConfig::createStringArray(mox::MoxASObject* node) {
    if (!hasMembers(node))
        return nullptr;
    const std::size_t count = node->getChildCount();
    auto* list = engine::Array::createWithCapacity(count);
    // Only nulls are dropped, so that every other element keeps its index; a number becomes its
    // decimal text and any other kind an empty text.
    for (std::size_t i = 0; i < count; ++i) {
        const mox::MoxASObject* element = node->getChildAt(i);
        switch (element->getType()) {
            case mox::kAmfNull:
                // Inside the switch, continue moves on to the next element of the loop, so nothing
                // is added for a null.
                continue;
            case mox::kAmfString:
                list->addObject(engine::String::create(element->getStringValue()));
                break;
            case mox::kAmfInteger:
                list->addObject(engine::String::create(std::to_string(element->getIntValue())));
                break;
            case mox::kAmfDouble: {
                char text[32];
                // Seventeen significant digits are enough to read the same double back, and the
                // longest such text fits the 32 characters.
                std::snprintf(text, sizeof text, "%.17g", element->getDoubleValue());
                list->addObject(engine::String::create(text));
                break;
            }
            default:
                list->addObject(engine::String::create(""));
                break;
        }
    }
    return list;
}

engine::Dictionary* GameConfig::createIntegerValueKey(mox::MoxASObject* node) {
    if (!hasMembers(node))
        return nullptr;
    auto* map = engine::Dictionary::create();
    for (std::size_t i = 0; i < node->getChildCount(); ++i) {
        mox::MoxASObject* member = node->getChildAt(i);
        std::string_view name = member->getMemberName();
        // A member without a name has no key to be stored under. When a name repeats, the later
        // value replaces the earlier one.
        if (name.empty())
            continue;
        map->setObject(engine::Integer::create(intValue(member)), name);
    }
    return map;
}

mox::MoxASObject* GameConfig::integerArrayNode(const engine::Array* list) {
    const std::size_t count = list ? list->count() : 0;
    mox::MoxASObject* node = mox::MoxASObject::objectArrayWithCapacity(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto* value = dynamic_cast<engine::Integer*>(list->objectAtIndex(i));
        // An element that is not an Integer is written as 0 instead of being skipped, so the
        // others keep their indexes.
        node->getChildren()->addObject(mox::MoxASObject::objectWithInt(value ? value->getValue() : 0));
    }
    return node;
}

mox::MoxASObject* GameConfig::stringArrayNode(const engine::Array* list) {
    const std::size_t count = list ? list->count() : 0;
    mox::MoxASObject* node = mox::MoxASObject::objectArrayWithCapacity(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto* value = dynamic_cast<engine::String*>(list->objectAtIndex(i));
        // As with integers, a foreign element keeps its place, here as an empty text.
        node->getChildren()->addObject(mox::MoxASObject::objectWithString(value ? value->getCString() : ""));
    }
    return node;
}

mox::MoxASObject* GameConfig::integerValueKeyNode(const engine::Dictionary* map) {
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(map ? map->count() : 0);
    if (map == nullptr)
        return node;
    for (const auto& [key, value] : *map) {
        auto* count = dynamic_cast<engine::Integer*>(value);
        mox::MoxASObject* member = mox::MoxASObject::objectWithInt(count ? count->getValue() : 0);
        member->setMemberName(key);
        node->getChildren()->addObject(member);
    }
    return node;
}

mox::MoxASObject* GameConfig::doubleNode(double value) {
    mox::MoxASObject* node = mox::MoxASObject::create();
    node->setValue(value);
    return node;
}

void GameConfig::setMember(mox::MoxASObject* object, std::string_view name, mox::MoxASObject* value) {
    // The name is set before the search, so the value carries it whether it replaces a member or
    // is appended.
    value->setMemberName(name);
    engine::Array* members = object->getChildren();
    for (std::size_t i = 0; i < members->count(); ++i) {
        if (object->getChildAt(i)->getMemberName() == name) {
            members->replaceObjectAtIndex(i, value);
            return;
        }
    }
    members->addObject(value);
}

int GameConfig::getMaxNumByLevel(const std::string& text, int level) {
    // This test comes before the one for empty text, so without a host even a row with no limit
    // yields 0, although the level is passed in.
    if (!hostLevel())
        return 0;
    if (text.empty())
        return -1;
    int result = 0;
    for (const std::string& entry : velquorn_split(text, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() < 2)
            continue;
        // The steps must be sorted by rising level, because the first one above the level ends the
        // scan. With "1:2;5:4;10:6" at level 7 the result goes from 2 to 4, stops at the step for
        // 10 and returns 4.
        if (level < engine::leadingInt(fields[0].c_str()))
            break;
        result = engine::leadingInt(fields[1].c_str());
    }
    return result;
}

int GameConfig::getMaxNum(const std::string& text) {
    auto level = hostLevel();
    if (!level)
        return 0;
    return getMaxNumByLevel(text, *level);
}

int GameConfig::intValue(mox::MoxASObject* node) {
    if (node == nullptr)
        return 0;
    switch (node->getType()) {
        case mox::kAmfTrue:
            return 1;
        case mox::kAmfInteger:
            return node->getIntValue();
        case mox::kAmfDouble:
            // A plain cast of a double outside the int range would be undefined behaviour, so the
            // value goes through the clamping conversion.
            return engine::clampToInt(node->getDoubleValue());
        case mox::kAmfString:
            return engine::leadingInt(node->getStringValue());
        default:
            return 0;
    }
}

std::string GameConfig::textValue(mox::MoxASObject* node) {
    // Numbers are not turned into text here, unlike in createStringArray: a numeric node gives an
    // empty string.
    if (node == nullptr || node->getType() != mox::kAmfString)
        return {};
    return node->getStringValue();
}

double GameConfig::doubleValue(mox::MoxASObject* node) {
    if (node == nullptr)
        return 0.0;
    // The kinds are treated as in intValue, except that fractions are kept.
    switch (node->getType()) {
        case mox::kAmfTrue:
            return 1.0;
        case mox::kAmfInteger:
            return static_cast<double>(node->getIntValue());
        case mox::kAmfDouble:
            return node->getDoubleValue();
        case mox::kAmfString:
            return std::strtod(node->getStringValue(), nullptr);
        default:
            return 0.0;
    }
}

std::vector<std::pair<std::string, int>> GameConfig::parseItemList(std::string_view text) {
    std::vector<std::pair<std::string, int>> entries;
    if (text.empty())
        return entries;
    for (const std::string& piece : velquorn_split(text, ";")) {
        std::vector<std::string> fields = velquorn_split(piece, ":");
        // Incomplete entries are dropped without stopping the scan: "3:10;:5;4" yields only the
        // pair of "3" and 10.
        if (fields.size() < 2 || fields[0].empty())
            continue;
        entries.emplace_back(fields[0], engine::leadingInt(fields[1].c_str()));
    }
    return entries;
}

engine::Dictionary* GameConfig::createItemDict(std::string_view text) {
    auto entries = parseItemList(text);
    // Text whose entries are all incomplete also ends here, so callers get null and not an empty
    // dictionary.
    if (entries.empty())
        return nullptr;
    auto* dict = engine::Dictionary::create();
    for (auto& [id, count] : entries)
        dict->setObject(engine::Integer::create(count), id);
    return dict;
}

int GameConfig::intAt(const engine::Array* list, std::size_t index, int fallback) {
    if (list == nullptr)
        return fallback;
    auto* value = dynamic_cast<engine::Integer*>(list->objectAtIndex(index));
    // The null check covers both an index without an element and an element that is not an
    // Integer.
    return value != nullptr ? value->getValue() : fallback;
}

std::size_t GameConfig::countOf(const engine::Array* list) {
    // Lets a caller loop over a list that may be null without a test of its own.
    return list != nullptr ? list->count() : 0;
}
