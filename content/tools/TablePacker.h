#pragma once

#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

namespace mox {
class MoxASObject;
}

// Turns the JSON table sources into the tree the game reads: one member per table in load order, one
// member per row named by the row's "gid", rows in the order written. Keys starting with "_" are notes
// for people and are left out.
class TablePacker {
public:
    // Reads "<dir>/<table>.json" for every table; false with a message for a missing, unreadable or
    // malformed file.
    bool readFolder(const std::string& dir, std::string& error);
    // Takes one table source ({"table": name, "rows": [...]}); false with a message when it is not a
    // list of rows with integer ids.
    bool addTable(const std::string& name, const Json::Value& source, std::string& error);

    // The tables read so far: name and rows.
    const std::vector<std::pair<std::string, Json::Value>>& tables() const { return tables_; }
    // The tree of the tables read so far (auto-released).
    mox::MoxASObject* root() const;

    // A JSON value as an AMF node: integers as integers, other numbers as doubles, texts, booleans,
    // null, arrays and objects (without the "_" notes).
    static mox::MoxASObject* toNode(const Json::Value& value);

private:
    std::vector<std::pair<std::string, Json::Value>> tables_;
};
