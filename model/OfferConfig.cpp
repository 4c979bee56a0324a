/*
 * Loads offer rows and sells the one that is currently due to the host player. dueOffer decides
 * whether an offer counts, and buyOffer asks it again before taking payment. A purchase runs its
 * money and storage checks first, and only then changes the player.
 */
#include "model/OfferConfig.h"

#include "model/ConfigKeyTable.h"

#include "model/ItemConfig.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

OfferConfig::~OfferConfig() = default;

OfferConfig* OfferConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<OfferConfig> keys = {
        {"gid", &OfferConfig::gid},
        {"lockLevel", &OfferConfig::lockLevel},
        {"itemId", &OfferConfig::itemId},
        {"itemNum", &OfferConfig::itemNum},
        {"offerRate", &OfferConfig::offerRate},
    };
    return keys.create(node);
}

int OfferConfig::needMoney() const {
    ItemConfig* item = GameConfig::getRow<ItemConfig>(itemId);
    // Multiplying first keeps the fraction until the end: 3 pieces at 5 with rate 50 give 750 /
    // 100 = 7.
    return item != nullptr ? itemNum * item->buyMoney * offerRate / 100 : 0;
}

OfferConfig* OfferConfig::dueOffer(const mox::Player* player) {
    // The buying time must lie strictly before now; at equality the offer is not yet due.
    if (player == nullptr || player->offerId <= 0 ||
        static_cast<double>(player->nextBuyOfferTime) >= GameData::getInstance()->secondNow())
        return nullptr;
    return GameConfig::getRow<OfferConfig>(player->offerId);
}

int OfferConfig::buyOffer() {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    // One rule for showing the offer and for buying it: an offer already bought (id 0) is not due.
    if (host == nullptr || dueOffer(host) != this) {
        data->throwDataNoSync();
        return 2;
    }
    int price = needMoney();
    if (host->getItems(ItemConfig::kMoney) < price) {
        WindowManagerSeam::get()->showBuyMoneyWindows();
        return 3;
    }
    if (!data->checkCapacityEnough(itemId, itemNum, true))
        return 3;
    host->useItems(ItemConfig::kMoney, price, true);
    host->addItems(itemId, itemNum, true);
    // Ends the offer, so a second call returns 2.
    host->offerId = 0;
    return 1;
}
