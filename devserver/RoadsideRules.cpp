/*
 * Carries out the roadside shop's commands for an account: selling from its own slots, reading the
 * newspaper and buying from another farm. Most rules hand the turn's numbers to PlayerOrderActions
 * and accept the command only on kDone. Listing, advertising, withdrawing and buying a slot go
 * through withEverySlot() first, and answerSlot() makes the reply of a listing or withdrawal.
 * newspaper() and buyOrder() also read the farms of other accounts.
 */
#include "devserver/RoadsideRules.h"

#include <optional>

#include "devserver/AccountStore.h"
#include "devserver/CommandFields.h"
#include "engine/base/Array.h"
#include "model/GameConfig.h"
#include "model/ModelKeyTable.h"
#include "model/PaperConfig.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerManager.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderActions.h"
#include "model/PlayerOrderInfo.h"
#include "state/GameData.h"

namespace devserver {

namespace {

using Outcome = PlayerOrderActions::Outcome;

// The slot's record as the reply of its command; the server's record of a slot names its owner (the
// game reads whose slot a record is by that name).
bool answerSlot(AccountRules::Turn& turn, int slot) {
    PlayerOrder* order = turn.player.getOrderByIndex(slot);
    // Only an empty owner is filled in; a name already there is kept. A slot that does not exist
    // leaves the reply null and makes the calling rule return false.
    if (order && order->ownName.empty()) {
        order->ownName = turn.player.name;
        order->ownShowName = turn.player.showName;
    }
    turn.reply = order ? order->toAmf() : nullptr;
    return order != nullptr;
}

// The stored shop with every slot of its capacity: the shop window makes the slots the capacity
// opens on the player's side before one is used, so a rule that names a slot or adds one finds them.
mox::Player& withEverySlot(AccountRules::Turn& turn) {
    PlayerOrderActions::fillToCapacity(turn.player);
    return turn.player;
}

}  // namespace

bool RoadsideRules::listOrder(AccountRules::Turn& turn) {
    const std::vector<int>& n = turn.numbers;
    // The slot is n[4], so the command must bring five numbers. The && also fixes the order: the
    // slot is read for the reply only after the listing succeeded.
    return PlayerOrderActions::list(withEverySlot(turn), n[0], n[1], n[2], n[3], n[4]) == Outcome::kDone &&
           answerSlot(turn, n[4]);
}

bool RoadsideRules::advertiseOrder(AccountRules::Turn& turn) {
    return PlayerOrderActions::advertise(withEverySlot(turn), turn.numbers[0]) == Outcome::kDone;
}

bool RoadsideRules::withdrawOrder(AccountRules::Turn& turn) {
    return PlayerOrderActions::withdraw(withEverySlot(turn), turn.numbers[0]) == Outcome::kDone &&
           answerSlot(turn, turn.numbers[0]);
}

bool RoadsideRules::newspaper(AccountRules::Turn& turn) {
    const int paid = turn.numbers[0];
    PlayerOrderInfo* info = turn.player.orderInfo.get();
    PaperConfig* paper = GameConfig::getRow<PaperConfig>(PaperConfig::kRowId);
    // Any value but 0 or 1 is refused before money or time is touched.
    if ((paid != 0 && paid != 1) || !info || !paper)
        return false;
    // A free request before the wait is over is answered too (a newspaper without listings asks so),
    // but only a due or paid one starts the next wait.
    const bool due = info->nextFreeRefreshRetainTime() < 1;
    if (PlayerOrderActions::payNewspaper(turn.player, paid == 1) != Outcome::kDone)
        return false;
    // due was worked out before the payment and before this write, so neither can affect it. A
    // free request that comes early leaves the time alone and does not lengthen the current wait.
    if (paid == 1 || due)
        info->lastReqOrderTime = static_cast<int>(GameData::getInstance()->secondNow());
    mox::MoxASObject* listings = mox::MoxASObject::objectArrayWithCapacity(0);
    mox::MoxASObject* askers = mox::MoxASObject::objectArrayWithCapacity(0);
    // Without a store the loop runs over an empty list, and the reply carries two empty arrays.
    for (const AccountStore::Account& account :
         turn.store ? turn.store->accounts() : std::vector<AccountStore::Account>{}) {
        // Accounts without a farm, the player's own account and farms whose bytes give no record
        // are passed over.
        mox::MoxASObject* record = account.farm.empty() || account.uuid == turn.player.uuid
                                       ? nullptr
                                       : GameChannel::recordFromBytes(account.farm);
        if (!record)
            continue;
        // Does not depend on the shop: a friend whose treeNeedHelpIDS has text is named even with
        // nothing on sale.
        if (turn.player.friendInfo && turn.player.friendInfo->checkIsFriend(account.name) &&
            !GameConfig::textValue(record->valueForKey("treeNeedHelpIDS")).empty())
            askers->getChildren()->addObject(mox::MoxASObject::objectWithString(account.name.c_str()));
        engine::Array* slots =
            ModelKeyTable<PlayerOrder>::recordList<PlayerOrder>(record->valueForKey("playerOrderList"));
        for (std::size_t i = 0; slots && i < slots->count(); ++i) {
            auto* slot = static_cast<PlayerOrder*>(slots->objectAtIndex(i));
            // The limit holds for all farms together, in the order of accounts(): with orderNum at
            // 2 and three advertised slots, the first two are added. The outer loop still runs on,
            // since later accounts may add askers.
            if (slot->status == PlayerOrder::kOnSale && slot->ad > 0 &&
                static_cast<int>(listings->getChildCount()) < paper->orderNum)
                listings->getChildren()->addObject(slot->toAmf());
        }
    }
    turn.reply = GameChannel::object(3);
    // Built after lastReqOrderTime was updated above, so the reply reflects this request.
    GameChannel::add(turn.reply, "orderInfo", info->toAmf());
    GameChannel::add(turn.reply, "needHelpNameList", askers);
    GameChannel::add(turn.reply, "playerOrderList", listings);
    return true;
}

bool RoadsideRules::buyOrder(AccountRules::Turn& turn) {
    const std::vector<std::string> fields = commandFields(turn.args);
    // The arguments must be exactly two fields, a whole slot number and the seller. If either
    // fails, or the seller has no such slot, the null carries through to a single refusal.
    const std::optional<int> slot = fields.size() == 2 ? wholeNumber(fields[0]) : std::nullopt;
    mox::Player* seller = slot ? turn.otherFarm(fields[1]) : nullptr;
    PlayerOrder* listing = seller ? seller->getOrderByIndex(*slot) : nullptr;
    if (!listing)
        return false;
    // Read before buy(), which may change the status. A listing no longer on sale is not a
    // refusal: the command is answered with succ 0 and the slot's present record. A purchase that
    // fails while the listing is on sale is refused.
    const bool onSale = listing->status == PlayerOrder::kOnSale;
    if (onSale && PlayerOrderActions::buy(turn.player, *listing) != Outcome::kDone)
        return false;
    turn.reply = GameChannel::object(2);
    GameChannel::add(turn.reply, "succ", mox::MoxASObject::objectWithInt(onSale ? 1 : 0));
    GameChannel::add(turn.reply, "order", listing->toAmf());
    return true;
}

bool RoadsideRules::collectOrder(AccountRules::Turn& turn) {
    // Works on the slots as stored, without filling them up to capacity first, and sets no reply.
    return PlayerOrderActions::collect(turn.player, turn.numbers[0]) == Outcome::kDone;
}

bool RoadsideRules::buyOrderSlot(AccountRules::Turn& turn) {
    return PlayerOrderActions::buySlot(withEverySlot(turn)) == Outcome::kDone;
}

bool RoadsideRules::payAdvertWait(AccountRules::Turn& turn) {
    return PlayerOrderActions::payAdvertWait(turn.player) == Outcome::kDone;
}

bool RoadsideRules::buyOffer(AccountRules::Turn&) {
    // Nothing is read from the turn, so the result rests on PlayerManager alone.
    return PlayerManager::getInstance()->buyOfferEveryDay() == PlayerManager::kDone;
}

}  // namespace devserver
