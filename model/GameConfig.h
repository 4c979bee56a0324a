#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
namespace mox {
class MoxASObject;
}
template <typename Row>
class ConfigKeyTable;

// Base of every configuration row: the row id, the level from which the row is available and the name of
// its table. The static side builds the configuration dictionary from a decoded package and answers
// lookups into the dictionary that is current.
class GameConfig : public engine::Ref, public engine::PooledObject {
public:
    static constexpr std::size_t kTableCount = 28;
    // The picture of a row without one of its own.
    static constexpr const char* kDefaultImage = "defaultImage.png";
    // The table names in load order; also the members of the package's root object.
    static const std::array<const char*, kTableCount>& tableNames();

    int gid = -1;
    int lockLevel = 0;
    std::string_view tableName;  // one of the table names (static text), or empty

    virtual bool isUnlock();
    virtual std::string getName();
    virtual std::string getDesc();
    virtual std::string getImage();
    virtual int getMaxNum();
    virtual int getCurNum();

    // A new configuration dictionary (table name -> row id text -> row) from the package's body value.
    static engine::Dictionary* createGameConfig(mox::MoxASObject* root);
    // The same, for a caller that owns the tree and needs nothing of it afterwards: each table's part
    // of the tree is freed as soon as its rows are built, while it is still in the cache, and the root
    // keeps a null member in its place.
    static engine::Dictionary* createGameConfigFreeingTables(mox::MoxASObject* root);

    // Lookups into the current configuration dictionary; null when the table or the row is missing.
    static engine::Dictionary* getConfig(std::string_view tableName);
    static GameConfig* getConfig(std::string_view tableName, int id);
    // The row of Row's table, of Row's class; null when missing or of another class.
    template <typename Row>
    static Row* getRow(int id) {
        return dynamic_cast<Row*>(getConfig(Row::kTableName, id));
    }

    // The configuration dictionary that lookups use; the game state publishes every new load here.
    static void setCurrentConfig(engine::Dictionary* config);
    static engine::Dictionary* currentConfig();

    // The host player's level, or nothing without a host player. The player model installs the source.
    using HostLevelSource = std::function<std::optional<int>()>;
    static void setHostLevelSource(HostLevelSource source);
    static std::optional<int> hostLevel();

    static engine::Array* createIntegerArray(mox::MoxASObject* node);
    static engine::Array* createStringArray(mox::MoxASObject* node);
    static engine::Dictionary* createIntegerValueKey(mox::MoxASObject* node);
    // The inverses, as record values (auto-released): a null list or map gives an empty one.
    static mox::MoxASObject* integerArrayNode(const engine::Array* list);
    static mox::MoxASObject* stringArrayNode(const engine::Array* list);
    static mox::MoxASObject* integerValueKeyNode(const engine::Dictionary* map);
    static mox::MoxASObject* doubleNode(double value);
    // Puts the value under the name in the object node, in place of the member of that name.
    static void setMember(mox::MoxASObject* object, std::string_view name, mox::MoxASObject* value);

    // The value of a level step text ("level:value;...") at a level: -1 for an empty text (no limit),
    // 0 below the first step or without a host player.
    static int getMaxNumByLevel(const std::string& text, int level);
    static int getMaxNum(const std::string& text);

    // The integer rule shared by every generator: null/false 0, true 1, doubles truncated, decimal text.
    static int intValue(mox::MoxASObject* node);
    static std::string textValue(mox::MoxASObject* node);
    static double doubleValue(mox::MoxASObject* node);

    // Item list text "id:count;id:count": the entries that have an id and a count, in order.
    static std::vector<std::pair<std::string, int>> parseItemList(std::string_view text);
    // The item list as a material dictionary (id text -> engine integer, a repeated id keeps its last
    // count); null for an empty list.
    static engine::Dictionary* createItemDict(std::string_view text);

protected:
    GameConfig() = default;

    // Entry i of an integer list, or the fallback when the list is missing or too short.
    static int intAt(const engine::Array* list, std::size_t index, int fallback = 0);
    static std::size_t countOf(const engine::Array* list);
};
