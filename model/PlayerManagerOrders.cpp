/*
 * Takes an order from its draw through delivery or refusal to its redraw in the same object.
 * finishOrder uses up the goods, then pays a visitor's order at once or writes the cart's pay into
 * the player's carInfo, which collectCarItems pays out later. refresh picks the next character
 * from the favours in npcFavor, so a character must have an entry there before it can bring
 * orders. Levelling up adds newly unlocked characters first and then fills the free order slots
 * through the same refresh.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/ModelHelpers.h"
#include "model/MyTurntable.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "model/SystemOrderConfig.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "state/ScreenSeams.h"

// The system orders (walking visitors and the delivery cart), the cart's deferred payment and the
// level-up. Every draw here is a shared draw the server repeats: the order of the steps is kept.

namespace {

// Drawn cards are the items from this id on, in the order of the card weights.
constexpr int kFirstCardItem = 4;
constexpr int kDrawCard = -1;
constexpr int kDefaultLeaveSeconds = 180;
constexpr int kNewNpcFavor = 100;
constexpr int kCarCollectOperation = 3;
constexpr int kDeliverOperation = 4;
// Event factor families and kinds.
constexpr int kCartFactors = 0;
constexpr int kVisitorFactors = 1;
constexpr int kExpFactor = 1;
constexpr int kGoldFactor = 2;
// Bounds the redraw loop when the configuration keeps giving no usable character or template.
constexpr int kRedrawTries = 100;
constexpr int kFirstNpc = 1;
constexpr int kFirstOrderTemplate = 1;
constexpr std::size_t kMaxCartOrders = 8;
constexpr std::size_t kLoadFieldsWithExtras = 6;
// A cart's load is paid and collected at the centre of these tiles from the cart's home tile.
const engine::Size kCartLoadTiles(2, 2);

// A list that was never created counts as empty.
std::size_t countOf(const engine::Array* list) {
    return list ? list->count() : 0;
}

// Whether some visitor order of the list, the one being redrawn included, is brought by the
// character: a refused visitor keeps its character until the redraw, so it does not come straight
// back; a delivery clears the character first.
bool bringsVisitorOrder(const mox::Player& player, int npc) {
    for (std::size_t i = 0; i < countOf(player.sysNpcOrderList.get()); ++i) {
        auto* order = dynamic_cast<SystemOrder*>(player.sysNpcOrderList->objectAtIndex(i));
        if (order && order->npcId == npc)
            return true;
    }
    return false;
}

// The value of a level step text at the host's level; 0 below the first step or for an empty text.
int stepAtLevel(const std::string& text, int level) {
    // The clamp matters to the slot refills, which cast the result to an unsigned count: a
    // negative value would become a huge target.
    return std::max(0, GameConfig::getMaxNumByLevel(text, level));
}

// A number of a load or weight text: its leading integer, 0 when it has none.
int leadingInt(const std::string& text) {
    return engine::leadingInt(text.c_str());
}

}  // namespace

// Amounts of zero or less are skipped. The card comes last, and only kDrawCard uses up a shared
// draw; another non-zero value is taken as the item id itself.
void PlayerManager::showGetItems(int exp, int gold, int card, const engine::Point& point) {
    mox::Player* player = host();
    if (!player)
        return;
    if (exp > 0)
        player->addItems(ItemConfig::kExperience, exp, point);
    if (gold > 0)
        player->addItems(ItemConfig::kGold, gold, point);
    if (card == 0)
        return;
    int item = card;
    if (card == kDrawCard) {
        // The n-th weight is that of card item n + 4: an empty piece weighs 0 and keeps its place.
        // Without any weight there is no card to draw.
        std::vector<int> weights;
        SystemConfig* system = settings();
        if (system && !system->cardRates.empty()) {
            for (const std::string& weight : velquorn_split(system->cardRates, ";"))
                weights.push_back(std::max(0, leadingInt(weight)));  // a negative weight draws nothing
        }
        // With weights "0;5" only the second piece can be drawn: index 1 gives item 1 + 4 = 5. A
        // negative index means that nothing was picked.
        int index = player->weightedPick(weights);
        if (index < 0)
            return;
        item = index + kFirstCardItem;
    }
    player->addItems(item, 1, point);
}

// Reads the load that finishOrder wrote: departure; experience; gold; card; extra experience;
// extra gold. For "5000;40;120;-1;8;24" it pays 40 experience, 120 gold and a drawn card, then 8
// experience and 24 gold. It does not check the travel time itself; finishOrder does so before
// calling it.
int PlayerManager::collectCarItems(const engine::Point& point) {
    mox::Player* player = host();
    if (!player || player->carInfo.empty())
        return 0;
    std::vector<std::string> fields = velquorn_split(player->carInfo, ";");
    // A missing field reads as 0, so a short load pays what it holds.
    auto field = [&fields](std::size_t i) { return i < fields.size() ? leadingInt(fields[i]) : 0; };
    showGetItems(field(1), field(2), field(3), point);
    if (fields.size() >= kLoadFieldsWithExtras) {
        if (field(4) > 0)
            player->addItems(ItemConfig::kExperience, field(4), point);
        if (field(5) > 0)
            player->addItems(ItemConfig::kGold, field(5), point);
    }
    // Emptying the load is what prevents a second payment: the next call finds it empty and
    // returns 0.
    player->carInfo.clear();
    MoveAbleManagerSeam* movers = MoveAbleManagerSeam::get();
    if (movers->hasCar())
        movers->showCarCollectEffect();
    player->addDropItems(player->addPlayerOptTimes(kCarCollectOperation, 0), point);
    queue(commandtext::collectCar());
    publish();
    AudioManager::getInstance()->addSoundToList("RoadSideGetMoney.mp3");
    return 1;
}

int PlayerManager::addSystemOrderLeaveTime(SystemOrder* order) {
    SystemConfig* system = settings();
    auto* row = order ? GameConfig::getRow<SystemOrderConfig>(order->cid) : nullptr;
    // Only an order whose row has no time limit and whose leave time is still above zero is
    // extended. Otherwise the call returns kDone with nothing changed or queued.
    if (!row || row->timeLimit > 0 || order->leaveTime <= 0)
        return kDone;
    // A setting of 0, or no settings at all, falls back to 180 seconds, so a leave time of 20
    // becomes 200.
    int wait =
        system && system->npcOrderWaitSeconds != 0 ? system->npcOrderWaitSeconds : kDefaultLeaveSeconds;
    order->leaveTime += wait;
    queue(commandtext::orderLeaveTime(order->gid));
    publish();
    return kDone;
}

int PlayerManager::finishOrder(SystemOrder* order) {
    // The null test comes before the gid is read; a null order is then refused by the other
    // overload.
    return finishOrder(order, order && MoveAbleManagerSeam::get()->hasNpcForSystemOrder(order->gid));
}

int PlayerManager::finishOrder(SystemOrder* order, bool visitorOnMap) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system || !order || !order->checkCanFinish())
        return kRefused;
    if (order->type != SystemOrder::kVisitor && order->type != SystemOrder::kCart)
        return kRefused;
    engine::Dictionary* need = order->getNeedItemDict();
    // Needs of no count ask for nothing: such an order is never delivered, nor paid.
    if (need->empty())
        return kRefused;
    // Nothing has changed up to here, so the delivery can be tried again once the missing goods
    // are bought.
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(need)) {
        WindowManagerSeam::get()->showBuyMaterial(need, nullptr, true);
        return kShort;
    }
    MoveAbleManagerSeam* movers = MoveAbleManagerSeam::get();
    if (order->type == SystemOrder::kVisitor) {
        // Without the visitor's figure the order completes unpaid.
        if (visitorOnMap) {
            // The position is taken before the figure is sent back, because the goods, the pay and
            // the drops below all use it.
            engine::Point at = movers->getNpcPositionBySystemOrderGid(order->gid);
            ConsumeHelper::getInstance()->consumeMateria(need, at);
            movers->moveBackNpc(order->gid, 0);
            int bonusExp =
                activityBonus(order->exp, player->getPersonlActivityAddFactor(kVisitorFactors, kExpFactor));
            int bonusGold =
                activityBonus(order->gold, player->getPersonlActivityAddFactor(kVisitorFactors, kGoldFactor));
            // The base pay and the event extra are added separately: 40 experience under a factor
            // of 1.5 arrives as 40 and then 20. Without an event the extras are 0 and are skipped.
            for (auto [item, amount] :
                 {std::pair{ItemConfig::kExperience, order->exp}, std::pair{ItemConfig::kGold, order->gold},
                  std::pair{ItemConfig::kExperience, bonusExp}, std::pair{ItemConfig::kGold, bonusGold}}) {
                if (amount > 0)
                    player->addItems(item, amount, at);
            }
            player->addDropItems(player->addPlayerOptTimes(kDeliverOperation, 0), at);
        }
    } else {
        const engine::Point home = movers->getCarInitPosition();
        engine::Point point = GameMapUtilSeam::get()->getCenterPosition(engine::Rect(home, kCartLoadTiles));
        // carInfo holds one load, so the earlier one must be collected before the new one
        // overwrites it.
        if (!player->carInfo.empty()) {
            std::vector<std::string> load = velquorn_split(player->carInfo, ";");
            double departure = load.empty() ? 0 : leadingInt(load.front());
            // Two thirds of the transport time must have passed: with 90 seconds, a new load is
            // refused until 60 seconds after departure. The cart must also have stopped moving on
            // the map.
            if (model::now() < departure + (2 * system->carTransTime) / 3 || movers->isCarMoving()) {
                tip("CarIsInTrans", "卡车正在运输中...");
                return kRefused;
            }
            // Queues its own collect command, which therefore goes out ahead of the finish command
            // below.
            collectCarItems(point);
        }
        // The event factors are read at departure and their extras stored in the load, so an event
        // that ends before collection does not change the pay.
        int extraExp =
            activityBonus(order->exp, player->getPersonlActivityAddFactor(kCartFactors, kExpFactor));
        int extraGold =
            activityBonus(order->gold, player->getPersonlActivityAddFactor(kCartFactors, kGoldFactor));
        ConsumeHelper::getInstance()->consumeMateria(need, point);
        auto departure = static_cast<long long>(model::now());
        // The order of the fields must match the positions collectCarItems reads. The card is
        // stored as it stands, so a -1 is drawn only at collection.
        player->carInfo = std::to_string(departure) + ";" + std::to_string(order->exp) + ";" +
                          std::to_string(order->gold) + ";" + std::to_string(order->card) + ";" +
                          std::to_string(extraExp) + ";" + std::to_string(extraGold);
        movers->showReadyToGoAni();
    }
    // The favour is credited while the id is still known, and before the redraw, whose weights are
    // the favours.
    if (order->npcId > 0)
        player->addNpcFavor(order->npcId, 1);
    order->npcId = 0;
    order->status = SystemOrder::kDelivered;
    refresh(order, false, false);
    queue(commandtext::finishOrder(order->gid));
    publish();
    return kDone;
}

// The order is redrawn before its cool time starts, so the next goods are already chosen while it
// waits. A draw that finds nothing enters the cool time inside refresh.
int PlayerManager::cancelOrder(SystemOrder* order, int expired) {
    if (!host() || !order)
        return kRefused;
    order->cancelOrder();
    refresh(order, false, false);
    // Only a cart order that ran out by itself skips the cool time; a refused cart order waits,
    // and so does a visitor order in both cases.
    if (!(order->type == SystemOrder::kCart && expired))
        order->enterCoolTime();
    queue(commandtext::cancelOrder(order->gid, expired));
    if (order->type == SystemOrder::kVisitor) {
        MoveAbleManagerSeam::get()->moveBackNpc(order->gid, 1);
        engine::NotificationCenter::getInstance()->postNotification("SYSTEM_NPC_ORDER_CANCEL",
                                                                    engine::Integer::create(order->gid));
    }
    publish();
    return kDone;
}

int PlayerManager::speedOrderCool(SystemOrder* order) {
    if (!host() || !order)
        return kRefused;
    // A price of zero or less means that no waiting is left to buy, so the request counts as out
    // of step.
    int price = order->coolTimeNeedMoney();
    if (price <= 0)
        return outOfStep();
    if (payMoney(price, nullptr) != kDone)
        return kShort;
    // Set before the redraw, because refresh may itself send the order back into its cool time and
    // must have the last word.
    order->status = SystemOrder::kActive;
    // Goods chosen before the wait are kept; only an order without any is drawn again.
    if (order->needItems.empty())
        refresh(order, false, false);
    queue(commandtext::speedOrderCool(order->gid));
    publish();
    return kDone;
}

// Collects the characters that may bring this order, draws one by favour and fills the order from
// one of its templates. keepTime affects visitor orders only, letting them start now instead of
// after the cool seconds. first asks for the fixed opening character and template. If no character
// or template can be used, the order goes into its cool time.
void PlayerManager::refresh(SystemOrder* order, bool keepTime, bool first) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system || !order)
        return;
    std::vector<std::pair<int, int>> candidates;  // character id, favour
    if (player->npcFavor) {
        for (const auto& [key, value] : *player->npcFavor) {
            int id = leadingInt(key);
            auto* npc = GameConfig::getRow<NpcConfig>(id);
            auto* favour = dynamic_cast<engine::Integer*>(value);
            // The types are bit masks: a character of type 3 can bring orders of type 1 and of
            // type 2, as 3 & 1 and 3 & 2 are both non-zero.
            if (!npc || !favour || (npc->type & order->type) == 0)
                continue;
            if (order->type == SystemOrder::kVisitor && bringsVisitorOrder(*player, id))
                continue;
            candidates.emplace_back(id, std::max(0, favour->getValue()));  // a negative favour draws nothing
        }
    }
    double now = model::now();
    // At time 1000 with 300 cool seconds, a redrawn visitor order is created at 1300, in the
    // future; with keepTime it is created at 1000.
    if (order->type == SystemOrder::kVisitor)
        order->createTime = static_cast<int>(keepTime ? now : now + system->npcOrderCoolSeconds);
    else
        order->createTime = static_cast<int>(now);
    if (candidates.empty()) {
        order->enterCoolTime();
        return;
    }
    // Sorting by character id gives each drawn index a fixed meaning whatever order the dictionary
    // is walked in. Without it the same draw could name a different character than on the server.
    std::sort(candidates.begin(), candidates.end());
    std::vector<int> weights;
    for (const auto& candidate : candidates)
        weights.push_back(candidate.second);
    // The fixed character is used only if its row exists; otherwise the drawn one brings the first
    // order.
    bool firstNpc = first && GameConfig::getRow<NpcConfig>(kFirstNpc);
    for (int attempt = 0; attempt < kRedrawTries; ++attempt) {
        // The draw is made even when the fixed character replaces its result, so the shared
        // sequence advances equally in both cases.
        int picked = player->weightedPick(weights);
        int id = firstNpc ? kFirstNpc : candidates[static_cast<std::size_t>(picked)].first;
        auto* npc = GameConfig::getRow<NpcConfig>(id);
        if (!npc) {
            engine::log("error hitnpc is null %d", id);
            continue;
        }
        // A template id of 0 means that the character offers none; the attempt is logged and a new
        // character is drawn.
        int templateId = first ? kFirstOrderTemplate : npc->randOrderId();
        auto* row = templateId ? GameConfig::getRow<SystemOrderConfig>(templateId) : nullptr;
        if (!row) {
            engine::log("SystemOrder refresh no order %d %d", order->type, id);
            continue;
        }
        // The order is written only once both rows are found, so a failed attempt leaves its old
        // template and character in place.
        order->cid = templateId;
        order->refreshOrder(row);
        order->npcId = id;
        // A leave time of 0 also makes addSystemOrderLeaveTime pass this order over.
        if (first)
            order->leaveTime = 0;
        return;
    }
    order->enterCoolTime();
}

void PlayerManager::refreshPlaceNPCOrder() {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system)
        return;
    std::size_t n = countOf(player->sysOrderList.get());
    if (n > kMaxCartOrders)
        return;
    // With 2 orders held and a target of 5, three are created; a target at or below the present
    // count adds none.
    auto target = static_cast<std::size_t>(stepAtLevel(system->orderLimits, player->level));
    for (; n < target; ++n)
        refresh(SystemOrder::createSysOrder(), true, false);
}

void PlayerManager::refreshPlayerNPCOrder() {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system || player->level < system->npcOrderUnlockLevel)
        return;
    auto target = static_cast<std::size_t>(stepAtLevel(system->npcOrderNums, player->level));
    std::size_t n = countOf(player->sysNpcOrderList.get());
    // At exactly the unlock level the new orders are the fixed opening ones and need no tutorial
    // progress. Above it, bit 0 of tutoStage must be set and the orders are drawn normally.
    bool atUnlock = player->level == system->npcOrderUnlockLevel;
    if (n >= target || !(atUnlock || (player->tutoStage & 1)))
        return;
    for (; n < target; ++n)
        refresh(SystemOrder::createNpcOrder(), true, atUnlock);
}

int PlayerManager::setPlayerTutoAction(int bits) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    // Stored before the refill, which reads bit 0 from the player. The value replaces the whole
    // word, so bits set earlier must be passed again.
    player->tutoStage = bits;
    if (bits & 1)
        refreshPlayerNPCOrder();
    queue(commandtext::tutoStage(bits));
    publish();
    return kDone;
}

// Reads the level already reached, so it must run after the level is raised. It neither queues a
// command nor publishes the host.
void PlayerManager::playerLevelUp() {
    mox::Player* player = host();
    if (!player)
        return;
    auto* reward = GameConfig::getRow<LevelRewardConfig>(player->level);
    if (reward)
        reward->rewardPlayer();
    TutoLayerSeam* tuto = TutoLayerSeam::get();
    // During a tutorial step the level is put aside in deferredLevels instead of opening a window.
    // Outside one the window opens even for a level without a reward row, and then receives null.
    if (tuto->subStage < 1)
        WindowManagerSeam::get()->showLevelUpWindows(reward);
    else
        tuto->deferredLevels.push_back(player->level);
    if (engine::Dictionary* npcs = GameConfig::getConfig(NpcConfig::kTableName)) {
        for (const auto& [key, row] : *npcs) {
            auto* npc = dynamic_cast<NpcConfig*>(row);
            bool known = player->npcFavor && player->npcFavor->hasKey(key);
            // Known characters keep the favour they have earned. Comparing with >= also picks up a
            // character whose level was passed earlier: one unlocked at 5 is still added at 7.
            if (npc && !known && player->level >= npc->lockLevel)
                player->addNpcFavor(npc->gid, kNewNpcFavor);
        }
    }
    // The refills follow the unlocking, so characters gained at this level can already bring the
    // new orders.
    refreshPlaceNPCOrder();
    refreshPlayerNPCOrder();
    auto* wheel = GameConfig::getRow<BuildingConfig>(BuildingConfig::kWheelCarId);
    // The wheel is created once, at the first level-up that meets its building's level; later ones
    // leave the existing wheel alone.
    if (!player->myTurntable && wheel && player->level >= wheel->lockLevel) {
        player->myTurntable = MyTurntable::create();
        player->myTurntable->refresh();
    }
}
