/*
 * Runs the shop's actions as short sequences over PlayerOrderActions, which holds the rules. An
 * action fetches the host player, asks the rule for an Outcome and then takes one of two shared
 * endings: refusal() turns an outcome other than kDone into a result code, and done() sends the
 * command and announces the change. A command is therefore built only after the rule has agreed.
 * Buying skips done(), since it only queues a request. Nothing is stored here between calls.
 */
#include "views/economy/PlayerOrderManager.h"

#include "engine/core/NotificationCenter.h"
#include "model/CommandText.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderActions.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace {

using Outcome = PlayerOrderActions::Outcome;

mox::Player* host() {
    return GameData::getInstance()->getPlayer();
}

void queue(const commandtext::Command& command) {
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
}

void publish() {
    if (mox::Player* player = host())
        GameData::getInstance()->setHostPlayer(player);
}

// The result of a rule that refused; the out-of-step dialog for a model that contradicts it.
int refusal(Outcome outcome) {
    // kGone falls to the default, which is what keeps a vanished purchase silent while kOutOfStep
    // raises the dialog.
    switch (outcome) {
        case Outcome::kShort:
            return PlayerOrderManager::kShort;
        case Outcome::kOutOfStep:
            GameData::getInstance()->throwDataNoSync();
            return PlayerOrderManager::kRefused;
        default:
            return PlayerOrderManager::kRefused;
    }
}

// The common end of an action that applied: its command, the re-publish and, for one slot, the post.
int done(const commandtext::Command& command, PlayerOrder* changed) {
    // The post comes last, so its observers run with the command already queued and the host
    // re-published.
    queue(command);
    publish();
    if (changed)
        engine::NotificationCenter::getInstance()->postNotification("PLAYER_ORDER_CHANGE", changed);
    return PlayerOrderManager::kDone;
}

}  // namespace

int PlayerOrderManager::addOrderAction(int item, int count, int price, int useAd, int slot) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    // On kDone the rule has already changed the player, so nothing after the check may refuse.
    const Outcome outcome = PlayerOrderActions::list(*player, item, count, price, useAd, slot);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    // The slot is looked up after the rule ran, so the post carries the order as it now stands.
    return done(commandtext::listOrder(item, count, price, useAd, slot), player->getOrderByIndex(slot));
}

int PlayerOrderManager::addAdToOrderAction(int slot) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::advertise(*player, slot);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    return done(commandtext::advertiseOrder(slot), player->getOrderByIndex(slot));
}

int PlayerOrderManager::deleteOrderAction(int slot) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::withdraw(*player, slot);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    // If the lookup finds no order after the withdrawal, done() still queues and publishes but
    // posts nothing.
    return done(commandtext::withdrawOrder(slot), player->getOrderByIndex(slot));
}

int PlayerOrderManager::requireOrderListInAdAction(bool paid) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::payNewspaper(*player, paid);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    return done(commandtext::newspaper(paid ? 1 : 0), nullptr);
}

int PlayerOrderManager::buyOrderAction(int slot, const std::string& owner) {
    // The owner's name is sent as the server gave it: one that could add fields goes nowhere.
    if (!PlayerManager::checkReceivedText("roadside owner", owner))
        return kRefused;
    // The slot number means something only together with its farm: if another farm were shown, it
    // would point at a different player's listing.
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    mox::Player* player = host();
    if (!player || !shown || shown->name != owner)
        return refusal(Outcome::kOutOfStep);
    const Outcome outcome = PlayerOrderActions::canBuy(*player, shown->getOrderByIndex(slot));
    // An out-of-step answer becomes kGone here, because another player's listing can disappear
    // without the host's model being wrong. The owner mismatch above keeps kOutOfStep and does
    // raise the dialog; kShort passes through unchanged.
    if (outcome != Outcome::kDone)
        return refusal(outcome == Outcome::kOutOfStep ? Outcome::kGone : outcome);
    queue(commandtext::buyOrder(slot, owner));
    return kDone;
}

int PlayerOrderManager::collectOrderAction(int slot) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::collect(*player, slot);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    return done(commandtext::collectOrder(slot), player->getOrderByIndex(slot));
}

int PlayerOrderManager::extOrderCapacityAction() {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::buySlot(*player);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    // The caller lays its cells out again: nothing is posted.
    return done(commandtext::buyOrderSlot(), nullptr);
}

int PlayerOrderManager::speedUpOrderAdCoolTimeAction() {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    const Outcome outcome = PlayerOrderActions::payAdvertWait(*player);
    if (outcome != Outcome::kDone)
        return refusal(outcome);
    return done(commandtext::payAdvertWait(), nullptr);
}
