/*
 * Holds the data of one roadside-shop slot and moves it between its states and its server record.
 * New slots are built through hostSlot, which stamps the host's names and the position; received
 * ones come from the key table, which also encodes them. Emptying a slot resets the sale but keeps
 * its owner and position, so the same object serves one listing after another.
 */
#include "model/PlayerOrder.h"

#include "model/ItemConfig.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "state/GameData.h"

namespace {

// A slot owned by the host, named after its position.
PlayerOrder* hostSlot(PlayerOrder* order, int position) {
    // The returned slot is auto-released, so whoever wants to keep it must retain it, for example
    // by adding it to an array.
    order->autorelease();
    if (mox::Player* host = GameData::getInstance()->getPlayer()) {
        order->ownName = host->name;
        order->ownShowName = host->showName;
    }
    order->position = position;
    order->name = PlayerOrder::curName(position);
    return order;
}

}  // namespace

PlayerOrder::~PlayerOrder() = default;

const ModelKeyTable<PlayerOrder>& PlayerOrder::keys() {
    using K = ModelKeyTable<PlayerOrder>;
    // Built once and used for both encoding and creating, so a field keeps the same key both ways.
    // A new field that must survive the trip needs an entry here; visited has none and stays
    // local.
    static const K keys = {
        K::integer<&PlayerOrder::itemId>("itemId"),
        K::integer<&PlayerOrder::itemNum>("itemNum"),
        K::integer<&PlayerOrder::gold>("gold"),
        K::integer<&PlayerOrder::ad>("ad"),
        K::integer<&PlayerOrder::status>("status"),
        K::text<&PlayerOrder::buyName>("buyName"),
        K::text<&PlayerOrder::buyShowName>("buyShowName"),
        K::integer<&PlayerOrder::buyTime>("buyTime"),
        K::integer<&PlayerOrder::createTime>("createTime"),
        K::integer<&PlayerOrder::position>("position"),
        K::text<&PlayerOrder::ownName>("ownName"),
        K::text<&PlayerOrder::ownShowName>("ownShowName"),
    };
    return keys;
}

mox::MoxASObject* PlayerOrder::toAmf() const {
    return keys().encode(*this);
}

PlayerOrder* PlayerOrder::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}
// Copies the twelve fields of the key table and leaves name and visited as they are. Null or the
// slot itself changes nothing.
void PlayerOrder::changeByOrder(const PlayerOrder* other) {
    if (other == nullptr || other == this)
        return;
    itemId = other->itemId;
    itemNum = other->itemNum;
    gold = other->gold;
    ad = other->ad;
    status = other->status;
    buyName = other->buyName;
    buyShowName = other->buyShowName;
    buyTime = other->buyTime;
    createTime = other->createTime;
    position = other->position;
    ownName = other->ownName;
    ownShowName = other->ownShowName;
}

PlayerOrder* PlayerOrder::createEmptyOrder(int position) {
    PlayerOrder* order = hostSlot(new PlayerOrder(), position);
    order->changeToEmptyOrder();
    return order;
}

PlayerOrder* PlayerOrder::createTempOrder(int position, int status) {
    PlayerOrder* order = hostSlot(new PlayerOrder(), position);
    order->status = status;
    return order;
}

std::string PlayerOrder::curName(int position) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Position 3 of a host named "abc" gives "abc_order_3"; without a host the name starts at
    // "_order_".
    return (host != nullptr ? host->name : std::string()) + "_order_" + std::to_string(position);
}

// position, ownName and ownShowName are left alone, so the emptied slot still belongs to its shop.
void PlayerOrder::changeToEmptyOrder() {
    ad = 0;
    itemId = 0;
    itemNum = 0;
    gold = 0;
    status = kEmpty;
    buyTime = 0;
    buyName.clear();
    buyShowName.clear();
    createTime = static_cast<int>(GameData::getInstance()->secondNow());
}

void PlayerOrder::addToPlayer() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host == nullptr)
        return;
    // Checks neither storage nor gold; that must be done before the call.
    host->addItems(itemId, itemNum, true);
    host->useItems(ItemConfig::kGold, gold, true);
}

bool PlayerOrder::isCurPlayerOrder() const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    return host != nullptr && ownName == host->name;
}
