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

// What a crop field does on the player's farm, the rules alone: the field manager of the map takes
// them with its windows, sounds and fly-ins around them, and the server repeats them when the command
// arrives. Each checks first and changes nothing when it refuses.
class CropFieldActions {
public:
    // Operations counted on the player's records.
    static constexpr int kHarvestOperation = 1;
    static constexpr int kSeedOperation = 18;

    // What a harvest brought: the crop's experience, the yield and the drop that fell due (its
    // entries that can be given were added).
    struct Harvest {
        int exp = 0;
        int crop = 0;
        int count = 0;
        engine::RefPtr<engine::Dictionary> drop;
    };

    // Whether the field is empty (nothing sown) and whether its crop has grown.
    static bool isEmpty(const Building& field);
    static bool isRipe(const Building& field);
    // Harvests a ripe field whose crop has a row and fits the storage: its experience and the field's
    // yield to the player, the harvest drop counted, the field empty again.
    static std::optional<Harvest> harvest(mox::Player& player, Building& field);
    // Whether the crop may be sown on the field by the player (the field's kind, level and outputs).
    static bool canSow(const mox::Player& player, const Building& field, const ItemConfig& crop);
    // Sows the crop on an empty field, paying its seed (spent at the point): false without the
    // materials or when the field or crop cannot be sown.
    static bool sow(mox::Player& player, Building& field, ItemConfig& crop, const engine::Point& at);
    // The premium money that finishes the growing crop at once; 0 when nothing is left or the crop
    // has no price.
    static int speedUpPrice(const Building& field);
    // Finishes the crop, paying speedUpPrice: false when the field grows no crop with a row, or the
    // player has too little premium money.
    static bool speedUp(mox::Player& player, Building& field);
};
