/*
 * Runs the life of visitor and cart orders: creation in the player's list, drawing goods and pay
 * from a template, cooling down, and the checks before delivery. A new order is active but has no
 * goods, so it cannot be finished until refreshOrder fills it. enterCoolTime starts the wait, and
 * no timer ends it: the order turns active again only when checkOrderStatus or coolNeedTime is
 * called after the time is up. needItems stays packed as "id:count" text and is parsed on demand.
 */
#include "model/SystemOrder.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/ModelKeyTable.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/SpeedUpPrice.h"
#include "model/SystemConfig.h"
#include "model/SystemOrderConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {

// A visitor without a wait of its own row or setting leaves after this.
constexpr int kDefaultVisitorWait = 180;

// Can be null, so callers test the result before reading a setting.
SystemConfig* settings() {
    return GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
}

using model::now;

// The entries "id:count" of a need text that have both fields.
std::vector<std::pair<std::string, int>> needEntries(const std::string& text) {
    // "12:3;15;7:2" gives (12, 3) and (7, 2). The id stays text because getNeedItemDict uses it as
    // the key.
    std::vector<std::pair<std::string, int>> entries;
    for (const std::string& entry : velquorn_split(text, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (!entry.empty() && fields.size() >= 2)
            entries.emplace_back(fields[0], std::atoi(fields[1].c_str()));
    }
    return entries;
}

}  // namespace

SystemOrder::~SystemOrder() = default;

const ModelKeyTable<SystemOrder>& SystemOrder::keys() {
    using K = ModelKeyTable<SystemOrder>;
    static const K keys = {
        K::integer<&SystemOrder::cid>("cid"),
        K::integer<&SystemOrder::status>("status"),
        K::integer<&SystemOrder::createTime>("createTime"),
        K::integer<&SystemOrder::coolTime>("coolTime"),
        K::integer<&SystemOrder::leaveTime>("leaveTime"),
        K::integer<&SystemOrder::exp>("exp"),
        K::integer<&SystemOrder::gold>("gold"),
        K::integer<&SystemOrder::card>("card"),
        K::text<&SystemOrder::needItems>("needItems"),
        K::integer<&SystemOrder::npcId>("npcId"),
        K::integer<&SystemOrder::type>("type"),
    };
    return keys;
}

mox::MoxASObject* SystemOrder::toAmf() const {
    return keys().encode(*this);
}

SystemOrder* SystemOrder::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

// The list is taken by reference so that a player without one gets the new array in its own field.
// With no player, the order is still returned, but it has no object id and is in no list.
SystemOrder* SystemOrder::createInto(engine::RefPtr<engine::Array>& list, int kind) {
    auto* order = new SystemOrder();
    order->autorelease();
    order->type = kind;
    if (mox::Player* host = GameData::getInstance()->getPlayer()) {
        order->gid = host->nextCurOid();
        if (!list)
            list = engine::Array::create();
        list->addObject(order);
    }
    return order;
}

SystemOrder* SystemOrder::createNpcOrder() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Only gives the reference something to bind to when there is no player; createInto then
    // leaves it untouched.
    engine::RefPtr<engine::Array> none;
    return createInto(host != nullptr ? host->sysNpcOrderList : none, kVisitor);
}

SystemOrder* SystemOrder::createSysOrder() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    engine::RefPtr<engine::Array> none;
    return createInto(host != nullptr ? host->sysOrderList : none, kCart);
}

void SystemOrder::refreshOrder(SystemOrderConfig* row) {
    if (row == nullptr)
        return;
    mox::Player* host = GameData::getInstance()->getPlayer();
    cid = row->gid;
    // This draw must stay ahead of the count draws below: swapping them would hand the player's
    // random values to different uses and change the resulting order.
    engine::RefPtr<engine::Array> drawn = row->randomItems();
    needItems.clear();
    exp = 0;
    gold = 0;
    leaveTime = 0;
    card = row->card;
    // A template's own limit wins for both kinds. Without one, a visitor created at 1000 with no
    // wait setting leaves at 1180, and a cart order keeps leaveTime 0. createTime must therefore
    // be set before this method runs.
    if (row->timeLimit > 0) {
        leaveTime = createTime + row->timeLimit;
    } else if (type == kVisitor) {
        SystemConfig* config = settings();
        int wait = config != nullptr ? config->npcOrderWaitSeconds : 0;
        leaveTime = createTime + (wait != 0 ? wait : kDefaultVisitorWait);
    }
    // Without a player no counts can be drawn, so needItems stays empty and checkCanFinish refuses
    // the order.
    for (std::size_t i = 0; i < drawn->count() && host != nullptr; ++i) {
        auto* entry = static_cast<engine::String*>(drawn->objectAtIndex(i));
        std::vector<std::string> fields = velquorn_split(entry->getString(), ":");
        int id = std::atoi(fields[0].c_str());
        int low = fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
        int high = fields.size() > 2 ? std::atoi(fields[2].c_str()) : low;
        // Entries read "id:low:high", and a missing high equals low: "5:2:4" calls
        // nextRandValue(2, 5) and "5:3" calls nextRandValue(3, 4). A fixed count still uses up a
        // draw.
        int count = host->nextRandValue(low, high + 1);
        // A template entry without an item row asks for the goods but pays nothing for them.
        if (ItemConfig* item = GameConfig::getRow<ItemConfig>(id)) {
            // Pay grows with the drawn count: 3 pieces at 4 experience each add 12.
            exp += count * item->curOrderExp();
            gold += count * item->curOrderGold();
        }
        needItems += std::to_string(id) + ":" + std::to_string(count);
        if (i + 1 < drawn->count())
            needItems += ";";
    }
    status = kActive;
}

bool SystemOrder::checkOrderStatus() {
    if (status != kCooling || !(now() > coolTime))
        return false;
    status = kActive;
    return true;
}

int SystemOrder::coolNeedTime() {
    if (status != kCooling || type != kCart)
        return 0;
    // The cast drops fractions, so less than one second left counts as none and the order is
    // released.
    auto left = static_cast<long long>(coolTime - now());
    if (left > 0)
        return static_cast<int>(left);
    status = kActive;
    return 0;
}

// With 130 seconds left at 60 seconds per unit, the price is 2 full units plus 1 for the remaining
// 10 seconds, so 3. Asking can also release the order, since coolNeedTime does so when no time is
// left.
int SystemOrder::coolTimeNeedMoney() {
    SystemConfig* config = settings();
    // A rate of 0 would divide by zero: the cool time is then not for sale (price 0).
    return speedUpPrice(coolNeedTime(), config != nullptr ? config->orderSpeedCancelTime : 0);
}

void SystemOrder::enterCoolTime() {
    // Set before the settings are looked up, so the order is cooling even without them; coolTime
    // then keeps its earlier value.
    status = kCooling;
    SystemConfig* config = settings();
    if (config == nullptr)
        return;
    if (type == kVisitor)
        coolTime = static_cast<int>(now() + config->npcOrderCoolSeconds);
    else if (type == kCart)
        coolTime = static_cast<int>(now() + config->orderCoolSeconds);
}

void SystemOrder::cancelOrder() {
    // Brings the status up to date first, so that an order whose cool time has run out counts as
    // active. The order stays active and in its list afterwards; starting the cool time is a
    // separate call.
    checkOrderStatus();
    if (status != kActive)
        GameData::getInstance()->throwDataNoSync();
    if (npcId > 0) {
        if (mox::Player* host = GameData::getInstance()->getPlayer())
            host->addNpcFavor(npcId, -1);
    }
}

bool SystemOrder::checkCanFinish() {
    // An order with a creation time still ahead, or one never filled, cannot be delivered whatever
    // its status.
    if (createTime > now() || needItems.empty())
        return false;
    checkOrderStatus();
    return status == kActive;
}

bool SystemOrder::checkMaterialEnough() const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (needItems.empty() || host == nullptr)
        return false;
    for (const auto& [id, count] : needEntries(needItems)) {
        // The first item the player is short of settles the answer.
        if (!host->checkEnoughForCID(std::atoi(id.c_str()), count))
            return false;
    }
    return true;
}

engine::Dictionary* SystemOrder::getNeedItemDict() const {
    auto* need = engine::Dictionary::create();
    for (const auto& [id, count] : needEntries(needItems)) {
        // A drawn count of 0 stays in needItems but is left out here, so the dictionary can hold
        // fewer entries than the text.
        if (count > 0)
            need->setObject(engine::Integer::create(count), id);
    }
    return need;
}

std::string SystemOrder::getAniName() const {
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcId);
    return row != nullptr ? row->getAniName() : std::string();
}
