#pragma once

#include <json/value.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

// A recipe that cannot be made: a missing key, a bad value, an unknown row or placeholder. The builder
// turns it into an error message naming the recipe.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a recipe's texts are filled from: a table row's keys, or "id" of a listed id.
using Vars = std::map<std::string, std::string>;

// What every recipe kind shares: the sample tables (read on first use from the tables folder), the
// expansion of a recipe over table rows or listed ids, placeholders in texts, and the files made so far.
class RecipeContext {
public:
    static constexpr int kTileWidth = 128;  // the map's tile, which footprint pictures are measured in
    static constexpr int kTileHeight = 64;

    explicit RecipeContext(std::string tablesDir) : tablesDir_(std::move(tablesDir)) {}

    // The rows of "<tables>/<name>.json" in table order.
    const Json::Value& rows(const std::string& table);
    // The row of a table with that "gid"; throws when there is none.
    const Json::Value& row(const std::string& table, int gid);

    // A file of the content folder (the one holding the tables folder) by its relative path; throws
    // for a path that would leave it.
    std::string contentPath(const std::string& relative) const;

    // One set of values per file a recipe part makes:
    //   "rows": "Table" or {"table": "Table", "where": {"key": value or [values]},
    //           "gidIn": {"table": "Other", "row": gid, "key": "list key"}} - one per matching row (its
    //           keys as values, "id" its gid), "gidIn" keeping the rows that another row's list names;
    //   "ids": [1, 2] - one per id, as "id";
    //   neither - one empty set.
    std::vector<Vars> expand(const Json::Value& entry);

    // The text with every "{key}" replaced by its value; an unknown key throws, "{key?}" stays empty.
    static std::string fill(const std::string& text, const Vars& vars);

    // Keeps a made file under its path in the served folder; a path made twice throws.
    void addFile(const std::string& path, std::vector<std::uint8_t> bytes);
    void addFile(const std::string& path, const std::string& text);
    const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }

private:
    std::string tablesDir_;
    std::map<std::string, Json::Value> tables_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

// Typed reads of recipe keys, each throwing a RecipeError that names the key.
const Json::Value& member(const Json::Value& entry, const char* key);  // required
std::string requiredText(const Json::Value& entry, const char* key);
std::string textOf(const Json::Value& entry, const char* key, const std::string& fallback);
int intOf(const Json::Value& entry, const char* key, int fallback);
double numberOf(const Json::Value& entry, const char* key, double fallback);
// A [a, b] pair of integers.
std::pair<int, int> pairOf(const Json::Value& entry, const char* key);
// Throws for a key the recipe part does not know (a misspelt key would otherwise be ignored); keys
// starting with "_" are notes. The known keys are the lists given, joined.
void checkKeys(const Json::Value& entry, std::initializer_list<std::initializer_list<const char*>> known);
// The keys of a picture (PictureDesign) and of a selection of rows or ids.
extern const std::initializer_list<const char*> kPictureKeys;
extern const std::initializer_list<const char*> kSelectionKeys;

// Text for an XML attribute or element.
std::string xmlEscape(const std::string& text);
// The text form of a scalar JSON value ("12", "bakery"); empty for others.
std::string scalarText(const Json::Value& value);

}  // namespace art
