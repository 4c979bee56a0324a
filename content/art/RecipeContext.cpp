/*
 * Shared tools for the recipe makers: strict readers for JSON values, table rows turned into named
 * texts, placeholder filling and the collection of finished files. A maker checks its keys, asks
 * expand() for its sets of values, fills names and labels from each set and hands the bytes to
 * addFile(). Tables are read from disk on first use and kept for later calls. Input that breaks
 * the rules throws a RecipeError.
 */
#include "content/art/RecipeContext.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/JsonReader.h"

namespace art {

namespace {

// A list of wanted values matches when one of them does, so an empty list matches nothing.
bool matches(const Json::Value& value, const Json::Value& wanted) {
    if (wanted.isArray()) {
        for (const Json::Value& one : wanted) {
            if (matches(value, one))
                return true;
        }
        return false;
    }
    if (value.isNumeric() && wanted.isNumeric())
        return value.asDouble() == wanted.asDouble();
    // Compared as texts, 5 matches "5" and true matches "1". Null, lists, objects and missing
    // columns have an empty text, which must not count as equal.
    return scalarText(value) == scalarText(wanted) && !scalarText(value).empty();
}

Vars varsOfRow(const Json::Value& row) {
    Vars vars;
    for (const std::string& key : row.getMemberNames()) {
        const std::string text = scalarText(row[key]);
        // An empty string is kept as a value, while null, lists and objects are left out, so a
        // required placeholder for them throws in fill().
        if (!text.empty() || row[key].isString())
            vars[key] = text;
    }
    // Set after the loop, so the row's gid replaces a column that is itself called "id".
    vars["id"] = scalarText(row["gid"]);
    return vars;
}

}  // namespace

std::string scalarText(const Json::Value& value) {
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return value.asBool() ? "1" : "0";
    if (value.isIntegral())
        return value.isInt64() ? std::to_string(value.asInt64()) : std::to_string(value.asUInt64());
    if (value.isDouble()) {
        std::string text = std::to_string(value.asDouble());
        // to_string writes six decimals: 1.25 becomes "1.250000", then "1.25". A value too small
        // for them becomes "0." and loses its point below.
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
    return {};
}

// The keys PictureDesign::read looks up. One added there must be listed here too, or checkKeys
// refuses the recipes that use it.
const std::initializer_list<const char*> kPictureKeys = {"size",         "footprint", "tiles", "shape",
                                                         "colour",       "colour2",   "label", "labelColour",
                                                         "labelOutline", "labelSize"};
const std::initializer_list<const char*> kSelectionKeys = {"rows", "ids"};

// Takes several lists so that a maker can join the shared keys with its own. Without the error, a
// misspelt key would quietly leave a default in place.
void checkKeys(const Json::Value& entry, std::initializer_list<std::initializer_list<const char*>> known) {
    if (!entry.isObject())
        throw RecipeError("a recipe part is not an object");
    for (const std::string& key : entry.getMemberNames()) {
        bool found = key.empty() || key[0] == '_';
        for (const auto& list : known) {
            for (const char* name : list)
                found = found || key == name;
        }
        if (!found)
            throw RecipeError("unknown key \"" + key + "\"");
    }
}

// Goes over the source text once, so the "&" of an inserted entity is not escaped again. The
// result suits element text and values in double quotes.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Judges the written path alone, without looking at the disk. With the tables in "content/tables",
// "strings/a.txt" gives "content/strings/a.txt".
std::string RecipeContext::contentPath(const std::string& relative) const {
    const std::filesystem::path path(relative);
    const bool leaves = path.empty() || path.is_absolute() ||
                        std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
    if (leaves)
        throw RecipeError("\"" + relative + "\" is not a path in the content folder");
    std::filesystem::path tables(tablesDir_);
    if (!tables.has_filename())
        tables = tables.parent_path();  // "content/tables/"
    return (tables.parent_path() / path).string();
}

// Returns a reference into the cache. A failed load throws before the emplace, so nothing is
// stored for it.
const Json::Value& RecipeContext::rows(const std::string& table) {
    auto found = tables_.find(table);
    if (found != tables_.end())
        return found->second;
    const std::string path = tablesDir_ + "/" + table + ".json";
    Json::Value root;
    std::string error;
    if (!engine::readJsonFile(path, root, &error))
        throw RecipeError("no table " + table + ": " + error);
    if (!root["rows"].isArray())
        throw RecipeError("no rows in " + path);
    return tables_.emplace(table, root["rows"]).first->second;
}

const Json::Value& RecipeContext::row(const std::string& table, int gid) {
    for (const Json::Value& row : rows(table)) {
        if (row["gid"].isInt() && row["gid"].asInt() == gid)
            return row;
    }
    throw RecipeError("no row " + std::to_string(gid) + " in " + table);
}

// "rows" takes precedence over "ids". Filters that keep no row give an empty result, and the
// maker's loop then adds no file.
std::vector<Vars> RecipeContext::expand(const Json::Value& entry) {
    std::vector<Vars> sets;
    if (entry.isMember("rows")) {
        const Json::Value& selection = entry["rows"];
        if (selection.isObject())
            checkKeys(selection, {{"table", "where", "gidIn"}});
        const std::string table =
            selection.isString() ? selection.asString() : textOf(selection, "table", "");
        const Json::Value where = selection.isObject() ? selection["where"] : Json::Value();
        if (table.empty())
            throw RecipeError("\"rows\" names no table");
        std::vector<std::string> listed;
        // A flag of its own, because an empty "gidIn" list has to keep no row, which
        // listed.empty() could not tell from having no limit.
        const bool limited = selection.isObject() && selection.isMember("gidIn");
        if (limited) {
            const Json::Value& from = selection["gidIn"];
            // The allowed ids stand in one cell of another row, found by table, gid and key. They
            // are just a filter: the output follows the order of the selected table.
            const Json::Value& list =
                row(requiredText(from, "table"), intOf(from, "row", 0))[requiredText(from, "key")];
            if (!list.isArray())
                throw RecipeError("\"gidIn\" names no list");
            for (const Json::Value& id : list)
                listed.push_back(scalarText(id));
        }
        for (const Json::Value& row : rows(table)) {
            bool keep =
                !limited || std::find(listed.begin(), listed.end(), scalarText(row["gid"])) != listed.end();
            for (const std::string& key :
                 where.isObject() ? where.getMemberNames() : std::vector<std::string>{})
                keep = keep && matches(row[key], where[key]);
            if (keep)
                sets.push_back(varsOfRow(row));
        }
        return sets;
    }
    if (entry.isMember("ids")) {
        if (!entry["ids"].isArray())
            throw RecipeError("\"ids\" is not a list");
        for (const Json::Value& id : entry["ids"])
            sets.push_back({{"id", scalarText(id)}});
        return sets;
    }
    // With no selection, one set without values makes the recipe run once.
    sets.emplace_back();
    return sets;
}

// "icon_{id}.png" with id 7 copies "icon_", reads the key between positions 5 and 8, appends "7"
// and goes on at 9 with ".png". Inserted values are not scanned again, so braces inside them stay
// as text.
std::string RecipeContext::fill(const std::string& text, const Vars& vars) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string::npos) {
            out += text.substr(i);
            break;
        }
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            throw RecipeError("unclosed placeholder in \"" + text + "\"");
        out += text.substr(i, open - i);
        std::string key = text.substr(open + 1, close - open - 1);
        // A "?" at the end, as in {name?}, turns a missing value into nothing instead of an error.
        const bool optional = !key.empty() && key.back() == '?';
        if (optional)
            key.pop_back();
        auto found = vars.find(key);
        if (found != vars.end())
            out += found->second;
        else if (!optional)
            throw RecipeError("no value for {" + key + "} in \"" + text + "\"");
        i = close + 1;
    }
    return out;
}

void RecipeContext::addFile(const std::string& path, std::vector<std::uint8_t> bytes) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos)
        throw RecipeError("bad file name \"" + path + "\"");
    // emplace leaves an existing entry alone, so a clash throws instead of replacing the earlier
    // file.
    if (!files_.emplace(path, std::move(bytes)).second)
        throw RecipeError("file made twice: " + path);
}

void RecipeContext::addFile(const std::string& path, const std::string& text) {
    addFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

const Json::Value& member(const Json::Value& entry, const char* key) {
    if (!entry.isObject() || !entry.isMember(key))
        throw RecipeError(std::string("missing \"") + key + "\"");
    return entry[key];
}

std::string requiredText(const Json::Value& entry, const char* key) {
    if (!member(entry, key).isString() || entry[key].asString().empty())
        throw RecipeError(std::string("\"") + key + "\" is not a text");
    return entry[key].asString();
}

// The fallback is for an absent key: null or a number throws, and an empty string is returned as
// it is.
std::string textOf(const Json::Value& entry, const char* key, const std::string& fallback) {
    if (!entry.isObject() || !entry.isMember(key))
        return fallback;
    if (!entry[key].isString())
        throw RecipeError(std::string("\"") + key + "\" is not a text");
    return entry[key].asString();
}

// A fraction such as 1.5 or a number outside the int range throws; nothing is rounded.
int intOf(const Json::Value& entry, const char* key, int fallback) {
    if (!entry.isObject() || !entry.isMember(key))
        return fallback;
    if (!entry[key].isInt())
        throw RecipeError(std::string("\"") + key + "\" is not an integer");
    return entry[key].asInt();
}

double numberOf(const Json::Value& entry, const char* key, double fallback) {
    if (!entry.isObject() || !entry.isMember(key))
        return fallback;
    if (!entry[key].isNumeric())
        throw RecipeError(std::string("\"") + key + "\" is not a number");
    return entry[key].asDouble();
}

std::pair<int, int> pairOf(const Json::Value& entry, const char* key) {
    const Json::Value& value = member(entry, key);
    if (!value.isArray() || value.size() != 2 || !value[0].isInt() || !value[1].isInt())
        throw RecipeError(std::string("\"") + key + "\" is not a pair of integers");
    return {value[0].asInt(), value[1].asInt()};
}

}  // namespace art
