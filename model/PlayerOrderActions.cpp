/*
 * Applies the roadside shop's rules to a player's slots and shop counters. A slot goes from empty
 * to on sale in list, to sold in buy, and back to empty through collect or withdraw. Paid actions
 * go through pay, and adverts share one cool time, started by lastAdTime in the order info.
 * Methods return an Outcome and leave commands and publishing to their caller.
 */
#include "model/PlayerOrderActions.h"

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/RoadsideShopConfig.h"
#include "state/GameData.h"

namespace {

using Outcome = PlayerOrderActions::Outcome;

RoadsideShopConfig* shop() {
    return GameConfig::getRow<RoadsideShopConfig>(RoadsideShopConfig::kRowId);
}

int nowSeconds() {
    return static_cast<int>(model::now());
}

int capacityOf(const mox::Player& player) {
    // Without order info the capacity is 0, so slotWithin refuses any slot from 1 up and
    // fillToCapacity adds none.
    return player.orderInfo ? player.orderInfo->curCapacity() : 0;
}

// The premium money paid (its window open when short); the game state checks the host.
bool pay(mox::Player& player, int price) {
    // True means the money is already gone, so callers make their other checks first and apply the
    // change right after.
    if (!GameData::getInstance()->checkMoneyEnough(price))
        return false;
    player.useItems(ItemConfig::kMoney, price, true);
    return true;
}

}  // namespace

PlayerOrder* PlayerOrderActions::slotWithin(mox::Player& player, int slot) {
    // Tested against the capacity of this moment, before the list is searched, so a slot that
    // exists but lies beyond the capacity is refused as well.
    if (slot > capacityOf(player)) {
        engine::log("roadside slot %d beyond the capacity %d", slot, capacityOf(player));
        return nullptr;
    }
    PlayerOrder* order = player.getOrderByIndex(slot);
    if (!order)
        engine::log("roadside slot %d missing", slot);
    return order;
}

void PlayerOrderActions::fillToCapacity(mox::Player& player) {
    const int held = player.playerOrderList ? static_cast<int>(player.playerOrderList->count()) : 0;
    // Positions start at 1. With 4 slots held and a capacity of 6, slots 5 and 6 are added; a list
    // already at or above the capacity is left as it is, never cut.
    for (int position = held + 1; position <= capacityOf(player); ++position) {
        if (!player.playerOrderList)
            player.playerOrderList = engine::Array::create();
        player.playerOrderList->addObject(PlayerOrder::createEmptyOrder(position));
    }
}

Outcome PlayerOrderActions::list(mox::Player& player, int item, int count, int price, int useAd, int slot) {
    PlayerOrder* order = slotWithin(player, slot);
    if (!order || !player.orderInfo)
        return Outcome::kOutOfStep;
    if (order->status != PlayerOrder::kEmpty) {
        engine::log("addorderAction error orderStatus error %d", order->status);
        return Outcome::kOutOfStep;
    }
    // The wait matters only to a listing with an advert; with useAd 0 the goods can go on sale
    // while the cool time runs.
    if (useAd > 0 && player.orderInfo->nextFreeAdRetainTime() > 0) {
        engine::log("addorderAction error cool time error");
        return Outcome::kOutOfStep;
    }
    // Goods the player does not hold, or no goods at all, cannot go on sale.
    if (!model::itemRow(item) || count < 1 || price < 0 || player.getItems(item) < count) {
        engine::log("addorderAction error %d of item %d not held", count, item);
        return Outcome::kOutOfStep;
    }
    // Stamping lastAdTime starts the cool time that the check above reads, so a second advert is
    // refused until it has run out.
    if (useAd > 0) {
        player.orderInfo->lastAdTime = nowSeconds();
        player.orderInfo->adNums += 1;
        player.addPlayerOptTimes(kAdvertOperation, 0);
    }
    // The goods leave the player's storage when they are listed, not when they are sold; buy
    // therefore takes nothing from the seller.
    player.useItems(item, count, true);
    order->ad = useAd;
    order->buyName.clear();
    order->buyTime = 0;
    order->createTime = nowSeconds();
    order->gold = price;
    // From here on buy, advertise and withdraw accept the slot, while list refuses it until it is
    // empty again.
    order->status = PlayerOrder::kOnSale;
    order->itemId = item;
    order->itemNum = count;
    return Outcome::kDone;
}

Outcome PlayerOrderActions::advertise(mox::Player& player, int slot) {
    PlayerOrder* order = slotWithin(player, slot);
    if (!order || !player.orderInfo)
        return Outcome::kOutOfStep;
    if (order->status != PlayerOrder::kOnSale) {
        engine::log("addAdToOrderAction error orderStatus error %d,%d", order->status, order->ad);
        return Outcome::kOutOfStep;
    }
    if (player.orderInfo->nextFreeAdRetainTime() >= 1) {
        engine::log("addAdToOrderAction error cool time error");
        return Outcome::kOutOfStep;
    }
    // The same bookkeeping as for an advert placed with a new listing: both draw on one cool time
    // per shop, not one per slot.
    player.orderInfo->lastAdTime = nowSeconds();
    player.orderInfo->adNums += 1;
    order->ad = 1;
    player.addPlayerOptTimes(kAdvertOperation, 0);
    return Outcome::kDone;
}

Outcome PlayerOrderActions::withdraw(mox::Player& player, int slot) {
    PlayerOrder* order = slotWithin(player, slot);
    RoadsideShopConfig* row = shop();
    if (!order || !row)
        return Outcome::kOutOfStep;
    if (order->status != PlayerOrder::kOnSale) {
        engine::log("deleteOrderAction error orderStatus error %d", order->status);
        return Outcome::kOutOfStep;
    }
    // Payment is the last check, after the slot and its status, because nothing below can refuse
    // and give the money back.
    if (!pay(player, row->removeNeedMoney))
        return Outcome::kShort;
    order->changeToEmptyOrder();
    return Outcome::kDone;
}

Outcome PlayerOrderActions::collect(mox::Player& player, int slot) {
    // Does not go through slotWithin, so a sold slot is not refused for lying beyond the present
    // capacity.
    PlayerOrder* order = player.getOrderByIndex(slot);
    if (!order || order->status != PlayerOrder::kSold || !player.orderInfo) {
        engine::log("collectOrderAction error slot %d not sold", slot);
        return Outcome::kOutOfStep;
    }
    // Kept in a local because changeToEmptyOrder sets the slot's gold to 0 before the operation is
    // recorded with that amount.
    const int gold = order->gold;
    player.orderInfo->orderSellGold += gold;
    player.orderInfo->orderSellNum += 1;
    player.addItems(ItemConfig::kGold, gold, true);
    order->changeToEmptyOrder();
    player.addPlayerOptTimes(kCollectOperation, gold);
    return Outcome::kDone;
}

Outcome PlayerOrderActions::buySlot(mox::Player& player) {
    RoadsideShopConfig* row = shop();
    if (!row || !player.orderInfo)
        return Outcome::kOutOfStep;
    if (!pay(player, row->needMoney))
        return Outcome::kShort;
    // Raised before the slot is made, since the slot takes its position from the new capacity:
    // going from 6 to 7, it gets position 7.
    player.orderInfo->maxCapacity += 1;
    if (!player.playerOrderList)
        player.playerOrderList = engine::Array::create();
    player.playerOrderList->addObject(PlayerOrder::createEmptyOrder(player.orderInfo->curCapacity()));
    return Outcome::kDone;
}

Outcome PlayerOrderActions::payAdvertWait(mox::Player& player) {
    if (!player.orderInfo)
        return Outcome::kOutOfStep;
    if (!pay(player, player.orderInfo->speedUpCoolTimeNeedMoney()))
        return Outcome::kShort;
    // With a stamp of 0 the cool time ends at adCoolTime itself, long past on a clock in epoch
    // seconds, so the remaining wait is 0.
    player.orderInfo->lastAdTime = 0;
    return Outcome::kDone;
}

Outcome PlayerOrderActions::payNewspaper(mox::Player& player, bool paid) {
    // An unpaid request succeeds without order info; only the paid one needs it for the price.
    // Neither changes lastReqOrderTime here.
    if (!paid)
        return Outcome::kDone;
    if (!player.orderInfo)
        return Outcome::kOutOfStep;
    return pay(player, player.orderInfo->speedUpRefreshNeedMoney()) ? Outcome::kDone : Outcome::kShort;
}

Outcome PlayerOrderActions::canBuy(mox::Player&, const PlayerOrder* listing) {
    // The order of the checks matters: the gold and storage checks open windows, so a listing that
    // is gone or has no item row is turned away before them.
    if (!listing || listing->status != PlayerOrder::kOnSale)
        return Outcome::kGone;
    // A listing of an item without a row could not be given.
    if (!model::itemRow(listing->itemId))
        return Outcome::kOutOfStep;
    // The buyer argument is unused: gold and storage are checked through the game state.
    GameData* data = GameData::getInstance();
    if (!data->checkGoldEnough(listing->gold))
        return Outcome::kShort;
    if (!data->checkCapacityEnough(listing->itemId, listing->itemNum, true))
        return Outcome::kShort;
    return Outcome::kDone;
}

Outcome PlayerOrderActions::buy(mox::Player& buyer, PlayerOrder& listing) {
    // Checked again here, so a caller need not have asked canBuy first, and a refusal changes
    // neither side.
    const Outcome can = canBuy(buyer, &listing);
    if (can != Outcome::kDone)
        return can;
    // For 5 items at 120 gold, the buyer gains 5, pays 120 and has 120 added to orderBuyGold; the
    // seller's 120 waits in the slot until collect.
    buyer.addItems(listing.itemId, listing.itemNum, true);
    buyer.useItems(ItemConfig::kGold, listing.gold, true);
    if (buyer.orderInfo) {
        buyer.orderInfo->orderBuyNum += 1;
        buyer.orderInfo->orderBuyGold += listing.gold;
    }
    // Item, count and gold stay in the sold slot, because collect still reads the gold from it.
    listing.status = PlayerOrder::kSold;
    listing.buyName = buyer.name;
    listing.buyShowName = buyer.showName;
    listing.buyTime = nowSeconds();
    return Outcome::kDone;
}
