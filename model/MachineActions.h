#pragma once

#include <optional>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace mox {
class Player;
}
class Building;
class ItemConfig;

// What a production machine does on the player's farm, the rules alone: the machine manager of the map
// takes them with its windows, sounds and fly-ins around them, and the server repeats them when the
// command arrives. Each checks first and changes nothing when it refuses.
class MachineActions {
public:
    // The operation counted on the player's records when a good is collected.
    static constexpr int kCollectOperation = 11;

    // What a collection brought: the good, its count, its experience and the drop that fell due (its
    // entries that can be given were added).
    struct Collected {
        int good = 0;
        int count = 0;
        int exp = 0;
        engine::RefPtr<engine::Dictionary> drop;
    };

    // Whether the machine may queue the good: unlocked, made by the machine, room in its queue.
    static bool canQueue(const Building& machine, ItemConfig& good);
    // Queues the good, paying its materials: false when it may not be queued or the materials are short.
    static bool queue(Building& machine, ItemConfig& good, const engine::Point& at);
    // The oldest finished good (0 with none).
    static int firstFinished(const Building& machine);
    // A finished good without an item row cannot be given: the oldest such is dropped (true), so the
    // goods behind it are not held up; false when the oldest has a row or nothing is finished.
    static bool dropUngivable(Building& machine);
    // Collects the oldest finished good when the storage has room: its experience and the machine's
    // yield to the player, the collection drop counted.
    static std::optional<Collected> collect(mox::Player& player, Building& machine, const engine::Point& at);
    // Finishes the current product, paying its premium money: the good finished, or nothing with no
    // product to finish or too little premium money.
    static std::optional<int> speedUp(mox::Player& player, Building& machine, const engine::Point& at);
};
