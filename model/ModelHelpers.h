#pragma once

#include <string>

namespace engine {
class Dictionary;
struct Point;
}  // namespace engine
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
// The map point under the middle of the screen, where gains and spends without a place of their own
// fly from.
engine::Point screenCentre();

}  // namespace model
