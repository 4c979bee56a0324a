#pragma once

namespace mox {
class MoxASObject;
}

// The replies of the roadside shop and the newspaper, applied to the players on screen by the reply
// dispatcher. A slot's record goes into the slot of the same position of the player who owns it (the
// slot object stays), and "PLAYER_ORDER_CHANGE" is posted with the record.
class RoadsideReplies {
public:
    // 90000 and 90002: the slot's record, applied when the player on screen owns it.
    static void applySlot(mox::MoxASObject* payload);
    // 90003: the host's shop state, the friends asking for help and the newspaper's listings; then
    // the reply is posted for the newspaper.
    static void applyNewspaper(mox::MoxASObject* payload);
    // 90004: "order" applied as a slot; with "succ" 1 the buyer takes the goods and pays.
    static void applyPurchase(mox::MoxASObject* payload);
    // 91004, pushed: a slot of the host, or of the visited player, changed on the server.
    static void applyPushedSlot(mox::MoxASObject* payload);
};
