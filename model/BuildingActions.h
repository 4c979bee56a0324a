#pragma once

#include <optional>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"

namespace mox {
class Player;
}
class BuildingConfig;
class ExpansionConfig;

// Placing, moving and storing the player's buildings, the rules alone: the map's building manager
// takes them with its layers, windows and fly-ins around them, and the server repeats them when the
// command arrives. Each checks first and changes nothing when it refuses.
class BuildingActions {
public:
    // Buying a building is counted on the player's records.
    static constexpr int kBuyBuildingOperation = 9;

    // A building put on the map: a stored one taken out again, or a new one, whose price and the drop
    // its purchase brought are paid and given by payFor.
    struct Placed {
        engine::RefPtr<Building> building;
        bool fromStorage = false;
        engine::RefPtr<engine::Dictionary> price;
        engine::RefPtr<engine::Dictionary> drop;
    };

    // Whether placing the kind takes a stored building of it out again.
    static bool placesFromStorage(const mox::Player& player, BuildingConfig& config);
    // Puts a building of the kind on the map at the tile: the first stored one of the kind, or a new
    // one numbered by the player's object ids when the player holds its price. Nothing when the kind
    // cannot be built (level, number) or its price is not held.
    static std::optional<Placed> place(mox::Player& player, BuildingConfig& config, int tx, int ty, int flip);
    // Pays a new building's price at the point, with its experience when it needs no construction
    // (trees earn theirs by growing) and the drop of its purchase.
    static void payFor(mox::Player& player, const Placed& placed, const engine::Point& at);
    // A building's experience, when it is built or opened, flown in from the point; trees earn theirs
    // by growing.
    static void addBuildingExp(mox::Player& player, const BuildingConfig& config, const engine::Point& at);
    // The building's new place or flip.
    static void move(Building& building, int tx, int ty, int flip);
    // Into storage, its last place kept with it until storage clears it: false for a kind that may
    // not be stored.
    static bool store(mox::Player& player, Building& building, int tx, int ty, int flip);

    // What an upkeep rule came to: done, refused for want of money or materials, or refused outright.
    enum class Outcome { kDone, kShort, kRefused };
    // Whether the kind is the granary or the warehouse.
    static bool isStorage(int kind);
    // The materials of a storage building's next level; null for any other building and at the top.
    static engine::RefPtr<engine::Dictionary> nextStorageNeed(const Building& building);
    // The storage building one level up, its materials paid at the point.
    static Outcome raiseStorage(Building& building, const engine::Point& at);
    // The next star's experience bought with money; refused when the building has no star to buy.
    static Outcome buyStar(mox::Player& player, Building& building, const engine::Point& at);
    // The construction finished at once, the time left paid with money.
    static Outcome finishConstruction(mox::Player& player, Building& building, const engine::Point& at);
    // A construction opened, with its experience. The map opens it when its wait is over; a command
    // from outside is checked with canFinishBuildingCreate first.
    static bool openConstruction(mox::Player& player, Building& building, const engine::Point& at);
    // One more place of capacity bought with money; refused for a building that sells none.
    static Outcome addCapacity(mox::Player& player, Building& building, const engine::Point& at);
    // A broken function building's repair started now, its gold paid.
    static Outcome repair(mox::Player& player, Building& building, const engine::Point& at);

    // Whether a locked area may be opened: its level reached and next to the farm.
    enum class Reach { kReachable, kLevelLocked, kDetached };
    static Reach areaReach(const mox::Player& player, const ExpansionConfig& area);
    // A locked, reachable area opened with its materials, its experience and the drop it brings,
    // flown in from the point.
    static Outcome openLand(mox::Player& player, const ExpansionConfig& area, const engine::Point& at);
};
