#pragma once

#include <optional>

#include "engine/base/Geometry.h"

namespace mox {
class Player;
}
class Building;

// What clearing an obstacle does on the player's farm, the rule alone: the obstacle manager of the map
// takes it with its windows, sounds and fly-ins around it, and the server repeats it when the command
// arrives. It checks first and changes nothing when it refuses.
class ObstacleActions {
public:
    // The operation counted on the player's records when an obstacle is cleared.
    static constexpr int kClearOperation = 24;

    struct Cleared {
        int exp = 0;
        // Whether the obstacle stood on the player's list of standing obstacles (and left it).
        bool wasStanding = false;
    };

    // The standing obstacle of that index in the farm's initial obstacles; null when cleared or unknown.
    static Building* standing(mox::Player& player, int index);
    // Clears the obstacle with one of its kind's removal tool held: the tool spent at the point, the
    // kind's experience added (without its fly-in), the obstacle off the list and its index marked
    // cleared, the clearing's drop counted and given from the point. Nothing without a removal tool
    // or with none held.
    static std::optional<Cleared> clear(mox::Player& player, Building& obstacle, const engine::Point& at);
};
