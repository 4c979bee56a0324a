/*
 * Runs the player's reward actions against the local model and queues a matching command for each
 * one that succeeds. Most methods take the player from host(), refuse when a needed part is
 * absent, let a model object or config row apply the change, then queue the command and publish.
 * The event methods share runningEvent as their gate and entriesOf to turn material dictionaries
 * into plain pairs. A few methods only queue a request and leave the model alone.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "model/AchievementConfig.h"
#include "model/CardBonusConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

// The lucky wheel, mystery boxes, the gift-card exchange, achievements, events and reward letters.

namespace {

// The entries of a material dictionary as item id and count.
std::vector<std::pair<int, int>> entriesOf(engine::Dictionary* items) {
    // Returned by value, so callers can change the player's items while looping without depending
    // on the dictionary. A value that is not an Integer yields a count of 0, and a key that does
    // not start with a number yields id 0.
    std::vector<std::pair<int, int>> entries;
    for (const auto& [id, value] : items->snapshot()) {
        auto* count = dynamic_cast<engine::Integer*>(value);
        entries.emplace_back(std::atoi(id.c_str()), count ? count->getValue() : 0);
    }
    return entries;
}

}  // namespace

// Tells the player itself when there is no event or it is not in action, so callers just return
// kRefused on null without a second message.
SystemActivity* PlayerManager::runningEvent(mox::Player& player) {
    SystemActivity* event = player.curActivity.get();
    if (event == nullptr || !event->isInAction()) {
        tip("activityisFinish", "活动已经结束");
        return nullptr;
    }
    return event;
}

int PlayerManager::openTruntable(engine::RefPtr<engine::Dictionary>* prize) {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    engine::Dictionary* won = player->myTurntable->open();
    // Handed over before the result is judged, so the caller's reference is replaced even when the
    // spin won nothing, by a null or empty dictionary.
    if (prize)
        *prize = won;
    bool spun = won && !won->empty();
    if (spun)
        queue(commandtext::openWheel());
    // Published after a refused spin too; only the command depends on a prize.
    publish();
    return spun ? kDone : kRefused;
}

int PlayerManager::addTruntableTime() {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    int result = player->myTurntable->addFreeTime();
    if (result == kDone)
        queue(commandtext::wheelTime());
    publish();
    return result;
}

int PlayerManager::openMySteryBox(int box, int paid, float tx, float ty) {
    mox::Player* player = host();
    if (!player || !player->mySteryBox)
        return kRefused;
    // The model only needs to know whether the opening is paid, so any paid of 1 or more counts as
    // true, while the command below carries the number as given.
    int result = player->mySteryBox->openBox(paid >= 1, box, engine::Point(tx, ty));
    if (result == kDone) {
        MoveAbleManagerSeam::get()->removeSteryBox();
        queue(commandtext::openBox(box, paid));
        AudioManager::getInstance()->addSoundToList("MagicSound.mp3");
    }
    publish();
    return result;
}

int PlayerManager::cancelOpenMySteryBox(int box, int /*a*/, int /*b*/) {
    mox::Player* player = host();
    if (!player || !player->mySteryBox)
        return kRefused;
    int result = player->mySteryBox->cancelOpen(box);
    if (result == kDone) {
        MoveAbleManagerSeam::get()->removeSteryBox();
        queue(commandtext::cancelBox(box));
    }
    publish();
    return result;
}

// Exchanges gift cards through a callback. The kDone at the end says that the check was handed to
// the helper, not that the exchange went through: that is settled by the answer and by charge().
int PlayerManager::changeRewardByLPC(int id) {
    auto* row = GameConfig::getRow<CardBonusConfig>(id);
    if (!host() || !row)
        return outOfStep();
    engine::Dictionary* need = engine::Dictionary::create();
    // Material dictionaries are keyed by the item id as text, the form that entriesOf parses back
    // into numbers.
    need->setObject(engine::Integer::create(row->needCard), std::to_string(CardBonusConfig::kGiftCard));
    // The callback captures this reference, so the row stays alive for as long as the helper holds
    // the callback.
    engine::RefPtr<CardBonusConfig> kept(row);
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        need,
        [kept, id](int answer) {
            // An answer of 0 or below stops before charge() is called. The command goes out only
            // when charge() succeeds, so a failed charge queues nothing.
            if (answer <= 0 || !kept->charge())
                return;
            queue(commandtext::cardExchange(id));
            publish();
        },
        false, false);
    return kDone;
}

int PlayerManager::getRewardFromArchiveAction(const engine::Point& point, int id) {
    auto* row = GameConfig::getRow<AchievementConfig>(id);
    // canReward is asked before anything is granted; a refusal leaves the achievement and the
    // command queue untouched.
    if (!host() || !row || !row->canReward())
        return outOfStep();
    row->reward(point);
    queue(commandtext::archiveReward(id));
    publish();
    return kDone;
}

// Only queues the request: no host is needed and nothing is published, since the model has not
// changed yet.
int PlayerManager::getSystemActivityAction() {
    queue(commandtext::systemActivity());
    return kDone;
}

// Gives n contributions to the running event: takes the materials they need, pays gold for them
// and raises both scores by n. All refusals come before the first useItems, so a refused call
// takes nothing.
int PlayerManager::putItemToSystemActivityAction(int n) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    if (n <= 0)
        return outOfStep();
    SystemActivity* event = runningEvent(*player);
    if (!event)
        return kRefused;
    SystemActivityConfig* row = event->getActivityConfig();
    if (!row || row->type == SystemActivityConfig::kBonusType)
        return outOfStep();
    engine::Dictionary* need = row->getNeedItems(n);
    // Being short opens the purchase window for the same dictionary and ends this call; the
    // contribution is not resumed here.
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(need)) {
        WindowManagerSeam::get()->showBuyMaterial(need, nullptr, true);
        return kShort;
    }
    // Summed in 64 bits because count times orderGold can exceed an int. For example, 3 of an item
    // at 20 and 2 of one at 50 pay 60 + 100 = 160 gold.
    long long gold = 0;
    for (const auto& [id, count] : entriesOf(need)) {
        player->useItems(id, count, true);
        if (auto* item = GameConfig::getRow<ItemConfig>(id))  // gold, money and experience have no row
            gold += static_cast<long long>(count) * item->orderGold;
    }
    // Clamped before the cast, so a sum above INT_MAX pays INT_MAX instead of wrapping to a
    // negative amount.
    player->addItems(ItemConfig::kGold, static_cast<int>(std::clamp<long long>(gold, INT_MIN, INT_MAX)),
                     true);
    event->totalScore += n;
    event->myScore += n;
    queue(commandtext::activityContribution(n));
    publish();
    return kDone;
}

int PlayerManager::getSystemActivityPersonlRewardAction() {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    SystemActivity* event = runningEvent(*player);
    if (!event)
        return kRefused;
    SystemActivityConfig* row = event->getActivityConfig();
    if (!row || row->type == SystemActivityConfig::kBonusType ||
        !event->checkCanGetPhaseReward(event->myPhase))
        return outOfStep();
    // Read for the current phase, before myPhase moves on below.
    std::vector<std::pair<int, int>> rewards = entriesOf(row->getRewardItems(event->myPhase));
    // Storage is checked for the whole list before the first item is added, so one item without
    // room refuses the phase with nothing handed out and myPhase unchanged.
    for (const auto& [id, count] : rewards) {
        if (!player->checkItemsCapacityEnough(id, count)) {
            auto* item = GameConfig::getRow<ItemConfig>(id);
            WindowManagerSeam::get()->showCapacityNoEnough(item ? item->putType : 0);
            return kRefused;
        }
    }
    for (const auto& [id, count] : rewards)
        player->addItems(id, count, true);
    // Moves on only after the items are in; the next call then asks for the following phase, so
    // the same one is not paid twice.
    event->myPhase += 1;
    queue(commandtext::activityPersonalReward());
    publish();
    return kDone;
}

void PlayerManager::getRewardListAction() {
    queue(commandtext::rewardList());
}

void PlayerManager::logPlayerOtpInfo(int event, int value) {
    queue(commandtext::otpInfo(event, value));
}

int PlayerManager::getRewardAction(Reward* reward) {
    // The key goes back as the whole argument: one that could add fields is not sent.
    if (!host() || !reward || !checkReceivedText("reward key", reward->rewardKey))
        return kRefused;
    // The key is still read for the command after the letter has left the list, so this reference
    // must outlive the removal.
    engine::RefPtr<Reward> kept(reward);  // the list may hold its only reference
    MoveAbleManagerSeam* movers = MoveAbleManagerSeam::get();
    // Looked up before the list is refreshed, so that the reward starts from its gift's place;
    // without a node it starts from the screen centre.
    engine::Node* gift = movers->getRewardNode(reward);
    reward->addToPlayer(gift ? gift->getPosition() : model::screenCentre());
    if (engine::Array* letters = GameData::getInstance()->getRewardList())
        letters->removeObject(reward);
    queue(commandtext::claimReward(reward->rewardKey));
    publish();
    movers->refreshRewardList();
    return kDone;
}
