#pragma once

#include <string>

namespace engine {
class Array;
class Dictionary;
class Ref;
}  // namespace engine

// Reading the server list (a property list: every scalar is a text) and its "gameserver" entries.
class ServerListInfo {
public:
    // The "gameserver" array when the list is usable: at least one entry, every entry a dictionary;
    // otherwise null.
    static engine::Array* gameServers(engine::Dictionary* serverList);
    // The entry at the row, or null for a row outside the array.
    static engine::Dictionary* serverAt(engine::Dictionary* serverList, int row);
    static int count(engine::Dictionary* serverList);
    // A member as text (empty when missing) and as an integer (0 when missing or not a number).
    static std::string text(engine::Dictionary* entry, const char* key);
    static int integer(engine::Dictionary* entry, const char* key);
    // "status": 1 or more takes players.
    static int status(engine::Dictionary* entry) { return integer(entry, "status"); }
};
