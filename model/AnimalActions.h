#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "model/Animal.h"
#include "model/BuildingActions.h"

namespace mox {
class Player;
}
class Building;
class FeedAnimalConfig;

// Buying, feeding, collecting and speeding up the animals of a house, and filling a pet's bowl: the
// rules alone. The map's animal manager takes them with its figures, windows and sounds around them,
// and the server repeats them when the command arrives. Each checks first and changes nothing when it
// refuses.
class AnimalActions {
public:
    using Outcome = BuildingActions::Outcome;
    // Operations counted on the player's records: pets, then the others.
    static constexpr int kBuyPetOperation = 12;
    static constexpr int kBuyOperation = 20;
    static constexpr int kFeedPetOperation = 13;
    static constexpr int kFeedOperation = 21;
    static constexpr int kSpeedUpPetOperation = 23;
    static constexpr int kSpeedUpOperation = 22;
    static constexpr int kCollectOperation = 2;

    static bool isPet(const FeedAnimalConfig& kind);
    // Whether the kind eats from storage (poultry) rather than from a bowl of its house.
    static bool isPoultry(const FeedAnimalConfig& kind);

    struct Bought {
        Outcome outcome = Outcome::kRefused;
        engine::RefPtr<Animal> animal;
    };
    // One animal of the kind bought into the opened house that keeps it and has room for it.
    static Bought buy(mox::Player& player, Building& house, FeedAnimalConfig& kind, const engine::Point& at);
    // A poultry animal fed from storage (the bowl is not used), a pet from the bowl of its house.
    static Outcome feed(mox::Player& player, Building& house, Animal& animal, int bowl,
                        const engine::Point& at);
    // A fed animal whose time has come is ready: the map's tick shows it so, and the server ripens it
    // when a command reaches it. False when the status stays.
    static bool ripen(Animal& animal);
    // A ready animal's produce and experience, with the drop it brings: kShort when storage is full.
    static Outcome collect(mox::Player& player, Building& house, Animal& animal, const engine::Point& at);
    // A fed animal made ready at once for money.
    static Outcome speedUp(mox::Player& player, Animal& animal, const engine::Point& at);
    // Whether the pet house's bowl may be filled: a pet's house, the bowl one of its animals', empty.
    static bool canFillBowl(const Building& house, int bowl);
    // The bowl filled with the pets' food from storage.
    static Outcome fillBowl(Building& house, int bowl, const engine::Point& at);
};
