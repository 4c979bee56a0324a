#pragma once

#include <cstdlib>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"

namespace engine {
struct Point;
}  // namespace engine
class ItemConfig;
namespace mox {
class Player;
}

// Small look-ups that the model's rules share: the server clock, the host and shown players, counts
// kept in dictionaries of engine integers and file existence for the rows' pictures and clips.
namespace model {

// The server clock in seconds (GameData::secondNow).
double now();
// The host player, or null before log-in and without the global state.
mox::Player* hostPlayer();
// The visited player while visiting, else the host; null without either.
mox::Player* shownPlayer();
// The engine integer under a key; 0 when the map or the key is missing.
int countIn(const engine::Dictionary* map, const std::string& key);
// Whether the engine's file look-up (search paths included) finds the file.
bool fileExists(const std::string& path);
// The item row of an id: null for gold, money and experience (they have no row) and for an id
// without a row.
ItemConfig* itemRow(int id);
// Whether a player can be given the id: a currency, an item row or a building row.
bool canBeGiven(int id);
// Calls give(id, count) for every entry of a drop (id text -> count) whose id can be given; nothing
// for null.
template <typename Give>
void forEachGivenDrop(engine::Dictionary* drop, Give give) {
    if (!drop)
        return;
    for (const auto& [key, value] : drop->snapshot()) {
        const int id = std::atoi(key.c_str());
        auto* count = dynamic_cast<engine::Integer*>(value);
        if (count && canBeGiven(id))
            give(id, count->getValue());
    }
}
// The map point under the middle of the screen, where gains and spends without a place of their own
// fly from.
engine::Point screenCentre();

}  // namespace model
