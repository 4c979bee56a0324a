#pragma once

namespace mox {
class Player;
}
class PlayerOrder;

// What the roadside shop does to a player's model, the rules alone: the shop's manager takes them
// with its dialogs, windows, commands and posts around them, and the server repeats them when the
// command arrives. Each checks first and changes nothing when it refuses. The purchase windows are
// opened through the game state's checks (they show nothing on the server).
class PlayerOrderActions {
public:
    enum class Outcome {
        kDone,
        kOutOfStep,  // the model contradicts the request (logged)
        kGone,       // the slot is missing or no longer on sale
        kShort,      // too little premium money, gold or storage: its window is open
    };

    // Operations counted on the player's records.
    static constexpr int kCollectOperation = 5;
    static constexpr int kAdvertOperation = 7;

    // The player's slot n of a shop that holds at least n slots (its capacity); null otherwise.
    static PlayerOrder* slotWithin(mox::Player& player, int slot);
    // Empty slots appended to the player's own list (made when missing) until it holds as many slots
    // as the capacity: a shop keeps the slots its capacity opens even before they were ever used.
    static void fillToCapacity(mox::Player& player);
    // Puts count of the item on sale in an empty slot at the price, advertised when useAd is above 0
    // (only while the advert is free).
    static Outcome list(mox::Player& player, int item, int count, int price, int useAd, int slot);
    static Outcome advertise(mox::Player& player, int slot);
    // Withdraws a listing for premium money; the goods are not put back.
    static Outcome withdraw(mox::Player& player, int slot);
    // Takes the gold of a sold slot and empties it.
    static Outcome collect(mox::Player& player, int slot);
    // Buys one more slot for premium money; it joins the list, made when missing.
    static Outcome buySlot(mox::Player& player);
    // Pays the advert's wait off (free when there is none): the next advert is free at once.
    static Outcome payAdvertWait(mox::Player& player);
    // Pays the newspaper's price when paid is true.
    static Outcome payNewspaper(mox::Player& player, bool paid);
    // Whether the buyer can take the listing: kGone when it is not on sale, kShort (with its window)
    // without the gold or the storage for it, kOutOfStep for a listing of an item without a row.
    static Outcome canBuy(mox::Player& buyer, const PlayerOrder* listing);
    // The buyer takes the seller's listing: goods in, gold out; the slot is sold to the buyer.
    static Outcome buy(mox::Player& buyer, PlayerOrder& listing);
};
