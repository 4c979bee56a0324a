#include "model/PlayerManager.h"

#include <charconv>
#include <climits>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/AchievementConfig.h"
#include "model/BuildingConfig.h"
#include "model/CardBonusConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/IngotConfig.h"
#include "model/ItemConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/MoneyToGoldConfig.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/NpcConfig.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "model/SystemOrderConfig.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

using commandtext::join;

namespace {

// A cart's load is paid and collected at the centre of these tiles from the cart's home tile.
const engine::Size kCartLoadTiles(2, 2);

// Command numbers of the actions.
constexpr int kGameConfigVersionCommand = 1000;
constexpr int kPlayerInfoCommand = 1001;
constexpr int kCreatePlayerCommand = 1002;
constexpr int kCreateThirdPartCommand = 1003;
constexpr int kThirdPartPlayerCommand = 1005;
constexpr int kLoginByNameCommand = 1006;
constexpr int kPushTokenCommand = 2000;
constexpr int kFreeGoldCommand = 2001;
constexpr int kBuyIngotCommand = 2002;
constexpr int kBindThirdPartCommand = 2003;
constexpr int kMoneyToGoldCommand = 2005;
constexpr int kLoginNameCommand = 2006;
constexpr int kTutoStageCommand = 2007;
constexpr int kOtpInfoCommand = 2008;
constexpr int kBuyMaterialCommand = 60000;
constexpr int kDailyOfferCommand = 60008;
constexpr int kFinishOrderCommand = 60001;
constexpr int kCancelOrderCommand = 60002;
constexpr int kSpeedOrderCommand = 60003;
constexpr int kCollectCarCommand = 60004;
constexpr int kOpenWheelCommand = 60005;
constexpr int kWheelTimeCommand = 60006;
constexpr int kOpenBoxCommand = 60007;
constexpr int kCancelBoxCommand = 60009;
constexpr int kDailyInfoCommand = 60010;
constexpr int kGiftCardCommand = 60011;
constexpr int kCardExchangeCommand = 60012;
constexpr int kArchiveRewardCommand = 60013;
constexpr int kCityNameCommand = 60014;
constexpr int kBuyHeadCommand = 60015;
constexpr int kChangeHeadCommand = 60016;
constexpr int kNotifyCommand = 60017;
constexpr int kSystemActivityCommand = 60018;
constexpr int kRewardListCommand = 60021;
constexpr int kLeaveTimeCommand = 60023;

// A purchase of a one-time premium offer pack.
constexpr int kMoneyOfferPackType = 1;
constexpr int kGiftCardItem = 8;
// Drawn cards are the items from this id on, in the order of the card weights.
constexpr int kFirstCardItem = 4;
constexpr int kDrawCard = -1;
constexpr int kDefaultLeaveSeconds = 180;
constexpr int kNewNpcFavor = 100;
constexpr int kCarCollectOperation = 3;
constexpr std::size_t kLoginNameMin = 2;
constexpr std::size_t kLoginNameMax = 16;
constexpr int kHeadBits = 31;
constexpr int kDeliverOperation = 4;
// Event factor families and kinds.
constexpr int kCartFactors = 0;
constexpr int kVisitorFactors = 1;
constexpr int kExpFactor = 1;
constexpr int kGoldFactor = 2;
constexpr int kRedrawTries = 100;
constexpr int kFirstNpc = 1;
constexpr int kFirstOrderTemplate = 1;
constexpr std::size_t kMaxCartOrders = 8;
constexpr int kWheelBuilding = 1006;

int parseInt(std::string_view text, int fallback = 0) {
    int value = fallback;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

SystemConfig* settings() {
    return GameData::getSystemConfig();
}

void tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
}

std::size_t countOf(const engine::Array* list) {
    return list ? list->count() : 0;
}

// Whether a visitor order other than this one is brought by the character.
bool bringsAnotherVisitorOrder(const mox::Player& player, const SystemOrder* order, int npc) {
    for (std::size_t i = 0; i < countOf(player.sysNpcOrderList.get()); ++i) {
        auto* other = dynamic_cast<SystemOrder*>(player.sysNpcOrderList->objectAtIndex(i));
        if (other && other != order && other->npcId == npc)
            return true;
    }
    return false;
}

// The value of a level step text at the host's level; 0 below the first step or for an empty text.
int stepAtLevel(const std::string& text, int level) {
    return std::max(0, GameConfig::getMaxNumByLevel(text, level));
}

}  // namespace

mox::Player* PlayerManager::host() {
    return GameData::getInstance()->getPlayer();
}

int PlayerManager::outOfStep() {
    GameData::getInstance()->throwDataNoSync();
    return kRefused;
}

void PlayerManager::queue(int type, const std::string& args, bool immediate) {
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(type, args.c_str(), immediate ? 1 : 0);
}

void PlayerManager::publish() {
    if (mox::Player* player = host())
        GameData::getInstance()->setHostPlayer(player);
}

int PlayerManager::payMoney(int price, const engine::Point* at) {
    if (!GameData::getInstance()->checkMoneyEnough(price))
        return kShort;
    if (at)
        host()->useItems(ItemConfig::kMoney, price, *at);
    else
        host()->useItems(ItemConfig::kMoney, price, true);
    return kDone;
}

int PlayerManager::activityBonus(int amount, float factor) {
    if (factor <= 1)
        return 0;
    return std::max(0, static_cast<int>(static_cast<float>(amount) * (factor - 1)));
}

bool PlayerManager::checkTypedText(std::string_view text) {
    if (commandtext::isSafeField(text))
        return true;
    tip("inputHasSeparator", "不能输入“,”或“|”");
    return false;
}

bool PlayerManager::checkReceivedText(std::string_view what, std::string_view text) {
    if (commandtext::isSafeField(text))
        return true;
    engine::log("PlayerManager refused a received %.*s holding a separator", static_cast<int>(what.size()),
                what.data());
    return false;
}

// Account and log-in.

int PlayerManager::requestGameConfigVersionAction() {
    const GameSettings& game = GameSettings::current();
    queue(kGameConfigVersionCommand, join({game.gameVersion, game.locale}), true);
    return kDone;
}

int PlayerManager::requestPlayerInfoAction(const std::string& uuid, const std::string& password) {
    if (!checkReceivedText("account id", uuid) || !checkReceivedText("password", password))
        return kRefused;
    queue(kPlayerInfoCommand, join({uuid, password}), true);
    return kDone;
}

int PlayerManager::createPlayerAction(const std::string& name, const std::string& deviceId) {
    if (!checkTypedText(name) || !checkReceivedText("device id", deviceId))
        return kRefused;
    queue(kCreatePlayerCommand, join({name, deviceId}), true);
    return kDone;
}

int PlayerManager::createPlayerWithThirdPartAction(int kind, const std::string& name,
                                                   const std::string& deviceId, const std::string& s1,
                                                   const std::string& s2, const std::string& s3) {
    if (!checkReceivedText("account name", name) || !checkReceivedText("device id", deviceId) ||
        !checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2) ||
        !checkReceivedText("profile text", s3))
        return kRefused;
    queue(kCreateThirdPartCommand, join({kind, name, deviceId, s1, s2, s3}), true);
    return kDone;
}

int PlayerManager::requestThirdPartPlayerAction(int kind, const std::string& s1, const std::string& s2) {
    if (!checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2))
        return kRefused;
    queue(kThirdPartPlayerCommand, join({kind, s1, s2}), true);
    return kDone;
}

int PlayerManager::loginByNameAndPasswordActioin(const std::string& name, const std::string& digest) {
    if (!checkTypedText(name) || !checkReceivedText("password digest", digest))
        return kRefused;
    queue(kLoginByNameCommand, join({name, digest}), true);
    return kDone;
}

int PlayerManager::regeditTokenAction(const std::string& token) {
    if (!checkReceivedText("push token", token))
        return kRefused;
    queue(kPushTokenCommand, token, false);
    return kDone;
}

void PlayerManager::bindPlayerToThirdPartAction(int kind, const std::string& s1, const std::string& s2,
                                                const std::string& s3) {
    if (!checkReceivedText("profile text", s1) || !checkReceivedText("profile text", s2) ||
        !checkReceivedText("profile text", s3))
        return;
    queue(kBindThirdPartCommand, join({kind, s1, s2, s3}), true);
}

int PlayerManager::changeCityNameAction(const std::string& name) {
    if (name.empty() || !checkTypedText(name))
        return kRefused;
    queue(kCityNameCommand, name, true);
    return kDone;
}

int PlayerManager::setLoginNameAndPassword(const std::string& name, const std::string& password) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    if (!player->loginName.empty()) {
        engine::log("setLoginNameAndPassword erri Already set %s", player->loginName.c_str());
        return outOfStep();
    }
    std::size_t length = utf8Length(name);
    if (length < kLoginNameMin || length > kLoginNameMax) {
        tip("errorLoginName", "用户名错误");
        return kRefused;
    }
    if (!checkTypedText(name) || !checkTypedText(password))
        return kRefused;
    player->loginName = name;
    ++player->passwordChangeTime;
    queue(kLoginNameCommand, join({name, password}), false);
    publish();
    return kDone;
}

std::string PlayerManager::decodePassword(std::string_view text) {
    std::string upper(text);
    stringToUpper(upper);
    std::string digest = stringFromMD5(upper);
    stringToUpper(digest);
    return digest;
}

// Purchases and currency.

int PlayerManager::getFreeGoldAction(int n, const std::string& s1, const std::string& s2) {
    if (!checkReceivedText("advert text", s1) || !checkReceivedText("advert text", s2))
        return kRefused;
    mox::Player* player = host();
    if (player && player->dailyInfo)
        player->dailyInfo->addGetFreeMoney(n);
    queue(kFreeGoldCommand, join({n, s1, s2}), true);
    return kDone;
}

int PlayerManager::buyIngotAction(const std::string& productId, const std::string& token,
                                  const std::string& purchaseData, const std::string& signature) {
    // The parts are joined by a fixed separator and the batch by "|": neither may appear inside.
    for (const std::string* part : {&productId, &token, &purchaseData, &signature}) {
        if (part->find(commandtext::kCommandSeparator) != std::string::npos ||
            part->find(commandtext::kPurchaseSeparator) != std::string::npos) {
            engine::log("buyIngotAction refused: a purchase text holds a separator");
            return kRefused;
        }
    }
    mox::Player* player = host();
    IngotConfig* pack = IngotConfig::getIngotConfigByPid(productId);
    if (player && pack && pack->type == kMoneyOfferPackType)
        player->moneyOffer = 0;
    queue(kBuyIngotCommand, commandtext::purchaseArgument(productId, token, purchaseData, signature), true);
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
    if (price <= 0 || gold <= 0 || gold > INT_MAX)
        return outOfStep();
    if (payMoney(price, &point) != kDone)
        return kShort;
    player->addItems(ItemConfig::kGold, static_cast<int>(gold), point);
    publish();
    queue(kMoneyToGoldCommand, join({mode, value}), false);
    return kDone;
}

int PlayerManager::buyMaterial(engine::Dictionary* need, const engine::Point& flyFrom,
                               const engine::Point& spendAt, bool animate) {
    mox::Player* player = host();
    if (!player || !need || need->empty())
        return kRefused;
    struct Entry {
        int id;
        int count;
    };
    std::vector<Entry> entries;
    long long price = 0;
    for (const auto& [key, object] : *need) {
        auto* count = dynamic_cast<engine::Integer*>(object);
        int id = parseInt(key, -1);
        auto* item = GameConfig::getRow<ItemConfig>(id);
        if (!count || count->getValue() <= 0 || !item || item->buyMoney < 0)
            return outOfStep();
        price += static_cast<long long>(count->getValue()) * item->buyMoney;
        entries.push_back({id, count->getValue()});
    }
    // A sum beyond the counter cannot be paid: the premium shop opens as for any shortage.
    if (!GameData::getInstance()->checkMoneyEnough(price > INT_MAX ? INT_MAX : static_cast<int>(price)))
        return kShort;
    engine::Dictionary* cost = engine::Dictionary::create();
    cost->setObject(engine::Integer::create(static_cast<int>(price)), std::to_string(ItemConfig::kMoney));
    ConsumeHelper::getInstance()->consumeMateria(cost, spendAt);
    std::string args;
    for (const Entry& entry : entries) {
        if (animate)
            player->addItems(entry.id, entry.count, flyFrom);
        else
            player->addItems(entry.id, entry.count, false);
        args += std::to_string(entry.id) + ":" + std::to_string(entry.count) + commandtext::kFieldSeparator;
    }
    queue(kBuyMaterialCommand, args, false);
    publish();
    return kDone;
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
    queue(kBuyHeadCommand, join({k}), false);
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
    queue(kChangeHeadCommand, join({k}), false);
    publish();
    return kDone;
}

int PlayerManager::changeNotifyAction(int bits) {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    player->notifyOption = bits;
    queue(kNotifyCommand, join({bits}), false);
    return kDone;
}

// Gifts, rewards and events.

int PlayerManager::getDailyInfoAction() {
    queue(kDailyInfoCommand, "", false);
    return kDone;
}

int PlayerManager::getDailyLiPingCardAction() {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system)
        return kRefused;
    if (player->thanksCard > 0) {
        if (system->lipinkaMaxLimit < player->thanksCard + player->getItems(kGiftCardItem)) {
            tip("cradisInMaxNum", "超出上限，请先使用掉部分礼品卡");
            return kRefused;
        }
        player->addItems(kGiftCardItem, player->thanksCard, true);
        queue(kGiftCardCommand, "", false);
    }
    player->thanksCard = 0;
    player->thanksEmail = 0;
    player->firstHelpName.clear();
    publish();
    return kDone;
}

int PlayerManager::openTruntable() {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    engine::Dictionary* won = player->myTurntable->open();
    bool spun = won && !won->empty();
    if (spun)
        queue(kOpenWheelCommand, "", false);
    publish();
    return spun ? kDone : kRefused;
}

int PlayerManager::addTruntableTime() {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    int result = player->myTurntable->addFreeTime();
    if (result == kDone)
        queue(kWheelTimeCommand, "", false);
    publish();
    return result;
}

int PlayerManager::openMySteryBox(int box, int paid, float tx, float ty) {
    mox::Player* player = host();
    if (!player || !player->mySteryBox)
        return kRefused;
    int result = player->mySteryBox->openBox(paid >= 1, box, engine::Point(tx, ty));
    if (result == kDone) {
        MoveAbleManagerSeam::get()->removeSteryBox();
        queue(kOpenBoxCommand, join({box, paid}), false);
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
        queue(kCancelBoxCommand, join({box}), false);
    }
    publish();
    return result;
}

int PlayerManager::changeRewardByLPC(int id) {
    auto* row = GameConfig::getRow<CardBonusConfig>(id);
    if (!host() || !row)
        return outOfStep();
    engine::Dictionary* need = engine::Dictionary::create();
    need->setObject(engine::Integer::create(row->needCard), std::to_string(CardBonusConfig::kGiftCard));
    engine::RefPtr<CardBonusConfig> kept(row);
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        need,
        [kept, id](int answer) {
            if (answer <= 0 || !kept->charge())
                return;
            queue(kCardExchangeCommand, join({id}), false);
            publish();
        },
        false, false);
    return kDone;
}

int PlayerManager::buyOfferEveryDay() {
    mox::Player* player = host();
    if (!player)
        return kRefused;
    auto* offer = GameConfig::getRow<OfferConfig>(player->offerId);
    int result = offer ? offer->buyOffer() : outOfStep();
    if (result == kDone)
        queue(kDailyOfferCommand, "", false);
    publish();
    return result;
}

int PlayerManager::getRewardFromArchiveAction(const engine::Point& point, int id) {
    auto* row = GameConfig::getRow<AchievementConfig>(id);
    if (!host() || !row || !row->canReward())
        return outOfStep();
    row->reward(point);
    queue(kArchiveRewardCommand, join({id}), false);
    publish();
    return kDone;
}

int PlayerManager::getSystemActivityAction() {
    queue(kSystemActivityCommand, "", true);
    return kDone;
}

void PlayerManager::getRewardListAction() {
    queue(kRewardListCommand, "", false);
}

void PlayerManager::logPlayerOtpInfo(int event, int value) {
    queue(kOtpInfoCommand, join({event, value}), false);
}

// Orders, the delivery cart and the level-up.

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
        std::vector<int> weights;
        SystemConfig* system = settings();
        for (const std::string& weight : velquorn_split(system ? system->cardRates : std::string(), ";")) {
            if (!weight.empty())
                weights.push_back(std::max(0, parseInt(weight)));  // a bad weight draws nothing
        }
        int index = player->weightedPick(weights);
        if (index < 0)
            return;
        item = index + kFirstCardItem;
    }
    player->addItems(item, 1, point);
}

int PlayerManager::collectCarItems(const engine::Point& point) {
    mox::Player* player = host();
    if (!player || player->carInfo.empty())
        return 0;
    std::vector<std::string> fields = velquorn_split(player->carInfo, ";");
    auto field = [&fields](std::size_t i) { return i < fields.size() ? parseInt(fields[i]) : 0; };
    showGetItems(field(1), field(2), field(3), point);
    constexpr std::size_t kFieldsWithExtras = 6;
    if (fields.size() >= kFieldsWithExtras) {
        if (field(4) > 0)
            player->addItems(ItemConfig::kExperience, field(4), point);
        if (field(5) > 0)
            player->addItems(ItemConfig::kGold, field(5), point);
    }
    player->carInfo.clear();
    MoveAbleManagerSeam* movers = MoveAbleManagerSeam::get();
    if (movers->hasCar())
        movers->showCarCollectEffect();
    player->addPlayerOptTimes(kCarCollectOperation, 0);
    queue(kCollectCarCommand, "", false);
    publish();
    AudioManager::getInstance()->addSoundToList("RoadSideGetMoney.mp3");
    return 1;
}

int PlayerManager::addSystemOrderLeaveTime(SystemOrder* order) {
    SystemConfig* system = settings();
    auto* row = order ? GameConfig::getRow<SystemOrderConfig>(order->cid) : nullptr;
    if (!row || row->timeLimit > 0 || order->leaveTime <= 0)
        return kDone;
    int wait =
        system && system->npcOrderWaitSeconds != 0 ? system->npcOrderWaitSeconds : kDefaultLeaveSeconds;
    order->leaveTime += wait;
    queue(kLeaveTimeCommand, join({order->gid}), false);
    publish();
    return kDone;
}

int PlayerManager::finishOrder(SystemOrder* order) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system || !order || !order->checkCanFinish())
        return kRefused;
    if (order->type != SystemOrder::kVisitor && order->type != SystemOrder::kCart)
        return kRefused;
    engine::Dictionary* need = order->getNeedItemDict();
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(need)) {
        WindowManagerSeam::get()->showBuyMaterial(need, nullptr, true);
        return kShort;
    }
    MoveAbleManagerSeam* movers = MoveAbleManagerSeam::get();
    if (order->type == SystemOrder::kVisitor) {
        // Without the visitor's figure the order completes unpaid, as the server does.
        if (movers->hasNpcForSystemOrder(order->gid)) {
            engine::Point at = movers->getNpcPositionBySystemOrderGid(order->gid);
            ConsumeHelper::getInstance()->consumeMateria(need, at);
            movers->moveBackNpc(order->gid);
            int bonusExp =
                activityBonus(order->exp, player->getPersonlActivityAddFactor(kVisitorFactors, kExpFactor));
            int bonusGold =
                activityBonus(order->gold, player->getPersonlActivityAddFactor(kVisitorFactors, kGoldFactor));
            for (auto [item, amount] :
                 {std::pair{ItemConfig::kExperience, order->exp}, std::pair{ItemConfig::kGold, order->gold},
                  std::pair{ItemConfig::kExperience, bonusExp}, std::pair{ItemConfig::kGold, bonusGold}}) {
                if (amount > 0)
                    player->addItems(item, amount, at);
            }
            player->addPlayerOptTimes(kDeliverOperation, 0);
        }
    } else {
        const engine::Point home = movers->getCarInitPosition();
        engine::Point point = GameMapUtilSeam::get()->getCenterPosition(engine::Rect(home, kCartLoadTiles));
        if (!player->carInfo.empty()) {
            std::vector<std::string> load = velquorn_split(player->carInfo, ";");
            double departure = load.empty() ? 0 : parseInt(load.front());
            double now = GameData::getInstance()->secondNow();
            if (now < departure + (2 * system->carTransTime) / 3 || movers->isCarMoving()) {
                tip("CarIsInTrans", "卡车正在运输中...");
                return kRefused;
            }
            collectCarItems(point);
        }
        int extraExp =
            activityBonus(order->exp, player->getPersonlActivityAddFactor(kCartFactors, kExpFactor));
        int extraGold =
            activityBonus(order->gold, player->getPersonlActivityAddFactor(kCartFactors, kGoldFactor));
        ConsumeHelper::getInstance()->consumeMateria(need, point);
        auto departure = static_cast<long long>(GameData::getInstance()->secondNow());
        player->carInfo = std::to_string(departure) + ";" + std::to_string(order->exp) + ";" +
                          std::to_string(order->gold) + ";" + std::to_string(order->card) + ";" +
                          std::to_string(extraExp) + ";" + std::to_string(extraGold);
        movers->showReadyToGoAni();
    }
    if (order->npcId > 0)
        player->addNpcFavor(order->npcId, 1);
    order->npcId = 0;
    order->status = SystemOrder::kDelivered;
    refresh(order, false, false);
    queue(kFinishOrderCommand, join({order->gid}), false);
    publish();
    return kDone;
}

int PlayerManager::cancelOrder(SystemOrder* order, int expired) {
    if (!host() || !order)
        return kRefused;
    order->cancelOrder();
    refresh(order, false, false);
    if (!(order->type == SystemOrder::kCart && expired))
        order->enterCoolTime();
    queue(kCancelOrderCommand, join({order->gid, expired}), false);
    if (order->type == SystemOrder::kVisitor) {
        MoveAbleManagerSeam::get()->moveBackNpc(order->gid);
        engine::NotificationCenter::getInstance()->postNotification("SYSTEM_NPC_ORDER_CANCEL",
                                                                    engine::Integer::create(order->gid));
    }
    publish();
    return kDone;
}

int PlayerManager::speedOrderCool(SystemOrder* order) {
    if (!host() || !order)
        return kRefused;
    int price = order->coolTimeNeedMoney();
    if (price <= 0)
        return outOfStep();
    if (payMoney(price, nullptr) != kDone)
        return kShort;
    order->status = SystemOrder::kActive;
    if (order->needItems.empty())
        refresh(order, false, false);
    queue(kSpeedOrderCommand, join({order->gid}), false);
    publish();
    return kDone;
}

void PlayerManager::refresh(SystemOrder* order, bool keepTime, bool first) {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system || !order)
        return;
    std::vector<std::pair<int, int>> candidates;  // character id, favour
    if (player->npcFavor) {
        for (const auto& [key, value] : *player->npcFavor) {
            int id = parseInt(key, -1);
            auto* npc = GameConfig::getRow<NpcConfig>(id);
            auto* favour = dynamic_cast<engine::Integer*>(value);
            if (!npc || !favour || (npc->type & order->type) == 0)
                continue;
            if (order->type == SystemOrder::kVisitor && bringsAnotherVisitorOrder(*player, order, id))
                continue;
            candidates.emplace_back(id, std::max(0, favour->getValue()));  // a negative favour draws nothing
        }
    }
    double now = GameData::getInstance()->secondNow();
    if (order->type == SystemOrder::kVisitor)
        order->createTime = static_cast<int>(keepTime ? now : now + system->npcOrderCoolSeconds);
    else
        order->createTime = static_cast<int>(now);
    if (candidates.empty()) {
        order->enterCoolTime();
        return;
    }
    std::sort(candidates.begin(), candidates.end());
    std::vector<int> weights;
    for (const auto& candidate : candidates)
        weights.push_back(candidate.second);
    bool firstNpc = first && GameConfig::getRow<NpcConfig>(kFirstNpc);
    for (int attempt = 0; attempt < kRedrawTries; ++attempt) {
        int picked = player->weightedPick(weights);
        int id = firstNpc ? kFirstNpc : candidates[static_cast<std::size_t>(picked)].first;
        auto* npc = GameConfig::getRow<NpcConfig>(id);
        if (!npc) {
            engine::log("error hitnpc is null %d", id);
            continue;
        }
        int templateId = first ? kFirstOrderTemplate : npc->randOrderId();
        auto* row = templateId ? GameConfig::getRow<SystemOrderConfig>(templateId) : nullptr;
        if (!row) {
            engine::log("SystemOrder refresh no order %d %d", order->type, id);
            continue;
        }
        order->cid = templateId;
        order->refreshOrder(row);
        order->npcId = id;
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
    player->tutoStage = bits;
    if (bits & 1)
        refreshPlayerNPCOrder();
    queue(kTutoStageCommand, join({bits}), false);
    publish();
    return kDone;
}

void PlayerManager::playerLevelUp() {
    mox::Player* player = host();
    if (!player)
        return;
    auto* reward = GameConfig::getRow<LevelRewardConfig>(player->level);
    if (reward) {
        for (const auto& [id, count] : GameConfig::parseItemList(reward->rewards))
            player->addItems(parseInt(id, -1), count, false);
    }
    TutoLayerSeam* tuto = TutoLayerSeam::get();
    if (tuto->subStage < 1)
        WindowManagerSeam::get()->showLevelUpWindows(reward);
    else
        tuto->deferredLevelUps.push_back(player->level);
    if (engine::Dictionary* npcs = GameConfig::getConfig(NpcConfig::kTableName)) {
        for (const auto& [key, row] : *npcs) {
            auto* npc = dynamic_cast<NpcConfig*>(row);
            bool known = player->npcFavor && player->npcFavor->hasKey(key);
            if (npc && !known && player->level >= npc->lockLevel)
                player->addNpcFavor(npc->gid, kNewNpcFavor);
        }
    }
    refreshPlaceNPCOrder();
    refreshPlayerNPCOrder();
    auto* wheel = GameConfig::getRow<BuildingConfig>(kWheelBuilding);
    if (!player->myTurntable && wheel && player->level >= wheel->lockLevel) {
        player->myTurntable = MyTurntable::create();
        player->myTurntable->refresh();
    }
}
