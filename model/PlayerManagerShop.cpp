#include <climits>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/base/Utf8.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/IngotConfig.h"
#include "model/ItemConfig.h"
#include "model/MoneyToGoldConfig.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/ScreenSeams.h"

// Purchases, currency, materials, the daily offer and head images.

namespace {

// A purchase of a one-time premium offer pack.
constexpr int kMoneyOfferPackType = 1;
constexpr int kHeadBits = 31;

}  // namespace

int PlayerManager::getFreeGoldAction(int n, const std::string& s1, const std::string& s2) {
    if (!checkReceivedText("advert text", s1) || !checkReceivedText("advert text", s2))
        return kRefused;
    mox::Player* player = host();
    if (player && player->dailyInfo)
        player->dailyInfo->addGetFreeMoney(n);
    queue(commandtext::freeGold(n, s1, s2));
    return kDone;
}

int PlayerManager::buyIngotAction(const std::string& productId, const std::string& token,
                                  const std::string& purchaseData, const std::string& signature) {
    // The parts are joined by a fixed separator and the batch by "|": neither may appear inside. A
    // text that is not UTF-8 cannot be kept in its pending record as it came, so a later submission
    // would carry other bytes than the store signed. Such a purchase can never be sent: the player is
    // told, and its pending record is dropped rather than submitted again at every game entry.
    for (const std::string* part : {&productId, &token, &purchaseData, &signature}) {
        if (part->find(commandtext::kCommandSeparator) != std::string::npos ||
            part->find(commandtext::kPurchaseSeparator) != std::string::npos || !engine::isValidUtf8(*part)) {
            engine::log("buyIngotAction refused: a purchase text holds a separator or is not UTF-8");
            DialogManagerSeam::get()->showCommonMessage(
                getLocalizedString("purchaseNotSent", "购买信息无法发送，请联系客服"));
            MoxGoldManager::getInstance()->clearBuyIngotInfo(purchaseData);
            return kRefused;
        }
    }
    mox::Player* player = host();
    IngotConfig* pack = IngotConfig::getIngotConfigByPid(productId);
    if (player && pack && pack->type == kMoneyOfferPackType)
        player->moneyOffer = 0;
    queue(commandtext::buyIngot(productId, token, purchaseData, signature));
    engine::NotificationCenter::getInstance()->postNotification("NOTIFIC_WAITING");
    publish();
    return kDone;
}

int PlayerManager::moneyToGoldAction(int mode, int value, const engine::Point& point) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system)
        return kRefused;
    int price = value;
    long long gold = static_cast<long long>(value) * system->moneyToGold;
    if (mode != 0) {
        auto* row = GameConfig::getRow<MoneyToGoldConfig>(value);
        if (!row)
            return outOfStep();
        price = row->money;
        gold = row->gold;
    }
    // A price or gold of 0 goes through as the server takes it; a negative amount would pay the player.
    if (price < 0 || gold < 0 || gold > INT_MAX)
        return outOfStep();
    if (payMoney(price, &point) != kDone)
        return kShort;
    player->addItems(ItemConfig::kGold, static_cast<int>(gold), point);
    publish();
    queue(commandtext::moneyToGold(mode, value));
    return kDone;
}

int PlayerManager::buyMaterial(engine::Dictionary* need, const engine::Point& flyFrom,
                               const engine::Point& spendAt, bool animate) {
    mox::Player* player = host();
    if (!player || !need)
        return kRefused;
    std::vector<std::pair<int, int>> bought;  // id, count; an empty need buys nothing for 0
    long long price = 0;
    for (const auto& [key, object] : *need) {
        auto* count = dynamic_cast<engine::Integer*>(object);
        int id = engine::leadingInt(key.c_str());
        auto* item = GameConfig::getRow<ItemConfig>(id);
        if (!count || count->getValue() <= 0 || !item || item->buyMoney < 0)
            return outOfStep();
        price += static_cast<long long>(count->getValue()) * item->buyMoney;
        bought.emplace_back(id, count->getValue());
    }
    // A sum beyond the counter cannot be paid: the premium shop opens as for any shortage.
    if (!GameData::getInstance()->checkMoneyEnough(price > INT_MAX ? INT_MAX : static_cast<int>(price)))
        return kShort;
    engine::Dictionary* cost = engine::Dictionary::create();
    cost->setObject(engine::Integer::create(static_cast<int>(price)), std::to_string(ItemConfig::kMoney));
    ConsumeHelper::getInstance()->consumeMateria(cost, spendAt);
    for (const auto& [id, count] : bought) {
        if (animate)
            player->addItems(id, count, flyFrom);
        else
            player->addItems(id, count, false);
    }
    queue(commandtext::buyMaterial(bought));
    publish();
    return kDone;
}

int PlayerManager::buyOfferEveryDay() {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    OfferConfig* offer = OfferConfig::dueOffer(player);
    int result = offer ? offer->buyOffer() : outOfStep();
    if (result == kDone)
        queue(commandtext::dailyOffer());
    publish();
    return result;
}

int PlayerManager::buyHeadImageAction(int k) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system)
        return kRefused;
    if (k <= 0 || k >= kHeadBits || player->isImageBuy(k))
        return outOfStep();
    if (payMoney(system->buyHeadMoney, nullptr) != kDone)
        return kShort;
    player->buyHead |= 1 << k;
    player->imageId = k;
    queue(commandtext::buyHead(k));
    publish();
    return kDone;
}

int PlayerManager::changeHeadImageAction(int k) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    if (k < 0 || k >= kHeadBits || !player->isImageBuy(k))
        return outOfStep();
    player->imageId = k;
    queue(commandtext::changeHead(k));
    publish();
    return kDone;
}
