#pragma once

#include <optional>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace mox {
class Player;
}
class Building;

// What a fruit tree does on its farm, the rules alone: the tree manager of the map takes them with its
// windows, sounds and fly-ins around them, and the server repeats them when the command arrives. Each
// checks first and changes nothing when it refuses.
class TreeActions {
public:
    // Operations counted on the player's records.
    static constexpr int kHarvestOperation = 1;
    static constexpr int kHelpOperation = 10;

    // What a harvest brought: the fruit's experience, the yield, the drop that fell due (its entries
    // that can be given were added) and whether the tree withered with it.
    struct Harvest {
        int exp = 0;
        int fruit = 0;
        int count = 0;
        engine::RefPtr<engine::Dictionary> drop;
        bool withered = false;
    };
    // What finishing the growing fruit now costs: the whole seconds left from the record's start
    // (nothing when the fruit has no speed-up rate) and the premium money for them.
    struct GrowthSpeedUp {
        int left = 0;
        int price = 0;
    };
    enum class Outcome { kDone, kShortOfMoney, kRefused };

    // Withered (5), waiting for help (6) or withered for good (8): only the removal tool acts on it.
    static bool isWithered(const Building& tree);
    // One step of the tree's own growth, as the map's tick takes it: built once its building time has
    // passed, then empty, then the next round started, then ripe once grown. False when the status
    // stays.
    static bool grow(Building& tree);
    // Harvests a ripe tree whose fruit has a row and fits the storage: the fruit's experience and the
    // tree's yield to the player, the harvest drop counted; the round's last harvest ends the round
    // (empty for the next round, withered after the last round, for good beyond it).
    static std::optional<Harvest> harvest(mox::Player& player, Building& tree, const engine::Point& at);
    static GrowthSpeedUp growthSpeedUp(const Building& tree);
    // Finishes the growing fruit at growthSpeedUp's price (nothing to pay when nothing is left):
    // refused when the tree grows no fruit with a row.
    static Outcome speedUp(mox::Player& player, Building& tree, const engine::Point& at);
    // Removes a withered tree with one of its kind's removal tool held: the tool spent at the point,
    // the kind's experience added, the tree taken off the farm.
    static bool remove(mox::Player& player, Building& tree, const engine::Point& at);
    // The owner asks friends for help with a withered tree.
    static bool askForHelp(Building& tree);
    // A visitor helps a tree waiting for help: its farm's tree is empty again and the helper's
    // operation is counted, its drop given.
    static bool help(mox::Player& helper, Building& tree, const engine::Point& at);
    // The helper's operation alone (also when another helper came first).
    static void countHelp(mox::Player& helper, const Building& tree, const engine::Point& at);
    // The owner confirms a friend's help: the tree is empty again, the thanks period starts now.
    static bool confirmHelp(Building& tree);
    // The owner thanks the helper named on a growing or ripe tree: the helper and the period are
    // cleared.
    static bool sendThanks(Building& tree);
};
