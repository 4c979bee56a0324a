/*
 * Applies roadside shop and newspaper replies to the players held by GameData, then tells the
 * screens through notifications. Slot replies share one path: decode the record, hand it to the
 * player whose name owns it, post the change. The model is updated before each post, so observers
 * that read it see the new state.
 */
#include "state/RoadsideReplies.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/GameConfig.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/I18nLocal.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

constexpr int kNewspaperCommand = 90003;

void postSlot(PlayerOrder* order) {
    engine::NotificationCenter::getInstance()->postNotification("PLAYER_ORDER_CHANGE", order);
}

// The record into the slot of its position when the player owns it.
void applyTo(mox::Player* player, PlayerOrder* order) {
    // Ownership is matched by name; with no player, or another owner, the record is dropped here,
    // yet the callers still post it.
    if (player && order->isOwnByName(player->name))
        player->changeOrderInfo(order);
}

}  // namespace

void RoadsideReplies::applySlot(mox::MoxASObject* payload) {
    PlayerOrder* order = PlayerOrder::generateByAmf(payload);
    if (!order)
        return;
    applyTo(GameData::getInstance()->getCurShowPlayer(), order);
    postSlot(order);
}

void RoadsideReplies::applyNewspaper(mox::MoxASObject* payload) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host && payload) {
        if (PlayerOrderInfo* info = PlayerOrderInfo::generateByAmf(payload->valueForKey("orderInfo")))
            host->orderInfo = info;
        // Cleared even when the reply has no name list, so names from an earlier newspaper do not
        // linger; an unreadable orderInfo, by contrast, keeps the old one.
        host->needHelpNames.clear();
        if (engine::Array* names = GameConfig::createStringArray(payload->valueForKey("needHelpNameList"))) {
            for (engine::Ref* name : names->snapshot())
                host->addNeedHelpName(static_cast<engine::String*>(name)->getCString());
        }
        // Other players' listings for the newspaper: never the host's own slots.
        engine::Array* listings =
            ModelKeyTable<PlayerOrder>::recordList<PlayerOrder>(payload->valueForKey("playerOrderList"));
        // An empty array stands in for missing listings, so the old ones go and readers find no
        // null.
        host->paperOrderList = listings ? listings : engine::Array::create();
    }
    // Posted even without a host or payload, so whoever waits for the reply still hears of it.
    engine::NotificationCenter::getInstance()->postNotification(
        CommandManager::getCommandTypeListner(kNewspaperCommand));
}

void RoadsideReplies::applyPurchase(mox::MoxASObject* payload) {
    PlayerOrder* order = payload ? PlayerOrder::generateByAmf(payload->valueForKey("order")) : nullptr;
    if (!order) {
        engine::log("roadside purchase reply without its slot");
        return;
    }
    GameData* data = GameData::getInstance();
    applyTo(data->getCurShowPlayer(), order);
    postSlot(order);
    // The slot is updated whatever the result: with succ 0 the record still replaces the stale
    // one, and only the goods and payment are withheld. A decoded order implies a payload, so it
    // needs no second null check.
    if (GameConfig::intValue(payload->valueForKey("succ")) == 1) {
        order->addToPlayer();
        if (mox::Player* host = data->getPlayer())
            data->setHostPlayer(host);
    } else {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("alreadyBuyByOthers", "已经被其他人购买"));
    }
}

void RoadsideReplies::applyPushedSlot(mox::MoxASObject* payload) {
    PlayerOrder* order = PlayerOrder::generateByAmf(payload);
    if (!order)
        return;
    GameData* data = GameData::getInstance();
    if (order->isCurPlayerOrder())
        data->getPlayer()->changeOrderInfo(order);
    else if (data->isInVisit())
        applyTo(data->getCurShowPlayer(), order);
    postSlot(order);
}
