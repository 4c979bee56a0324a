#pragma once

#include <map>

namespace devserver {

class GameChannel;

// What the loopback game server knows of the farm kinds' commands: crop fields (30000-30002),
// machines (40000-40002), fruit trees (50000-50006) and obstacles (10006). Each command must name a
// building of the stored account, or an obstacle that still stands; otherwise it is answered with
// the error code kUnknownObject (the game takes its state for out of step). The crop fields' commands
// keep the stored record in step, so the next log-in shows the fields as they were left, and a
// cleared obstacle stays cleared.
struct FarmKindRules {
    static constexpr int kUnknownObject = 5;

    // Entries of the settings' list of initial obstacles; below 0 when not known (then any index
    // not yet cleared is taken).
    int obstacleCount = -1;
    // Seconds each crop grows, by item id: a crop finished at once is stored as sown that long ago
    // (a crop not listed, as sown long ago).
    std::map<int, int> growSeconds;
};

// Installs the handlers of these commands on the channel (replacing its acknowledgements).
void installFarmKindHandlers(GameChannel& channel, const FarmKindRules& rules = {});

}  // namespace devserver
