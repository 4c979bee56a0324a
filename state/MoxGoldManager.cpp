/*
 * Carries a paid store purchase from the native callback, through a file on disk, to the server
 * report. The constructor subscribes to three notifications. A bought result is first written as a
 * record and then handed to PlayerManager, and checkNeedComitBuyIngot hands over again whatever
 * usable records it finds. The files in the save folder are the state these steps share, and a
 * usable one goes only through clearBuyIngotInfo. Prices take a separate path: the IngotConfig
 * rows supply the ids of the request and later receive the prices of the reply.
 */
#include "state/MoxGoldManager.h"

#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/base/Utf8.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/GameConfig.h"
#include "model/IngotConfig.h"
#include "model/PlayerManager.h"
#include "net/codec/Xxtea.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

// Results of the store's purchase.
constexpr int kBought = 1;
constexpr int kFailed = 2;
constexpr int kCancelled = 3;
// Usage log of a failed purchase: event 11, value 0.
constexpr int kFailedPurchaseEvent = 11;
constexpr int kFailedPurchaseValue = 0;
constexpr const char* kPurchaseSound = "Puchase_Success.mp3";

// Both recordName and pendingRecordNames use these two affixes; changing either one would leave
// records already on disk unfound.
constexpr const char* kRecordPrefix = "purchase-";
constexpr const char* kRecordSuffix = ".bin";

engine::NotificationCenter* center() {
    return engine::NotificationCenter::getInstance();
}

// A null dictionary, a missing key and a value of another type all give an empty string, so
// callers can pass the result of a failed cast.
std::string textIn(engine::Dictionary* dictionary, const std::string& key) {
    auto* text = dictionary ? dynamic_cast<engine::String*>(dictionary->objectForKey(key)) : nullptr;
    return text ? text->getString() : std::string();
}

// As textIn, with 0 for whatever is missing; in buyGoldSucc a type of 0 matches no case, so a
// malformed result is ignored.
int intIn(engine::Dictionary* dictionary, const std::string& key) {
    auto* number = dictionary ? dynamic_cast<engine::Integer*>(dictionary->objectForKey(key)) : nullptr;
    return number ? number->getValue() : 0;
}

// The server clock as the reports carry it: "%lf".
std::string serverTimeText() {
    // Six decimals: 1700000000.5 becomes "1700000000.500000". tokenValue turns the text back into
    // a number for sorting.
    char text[64];
    std::snprintf(text, sizeof text, "%lf", GameData::getInstance()->secondNow());
    return text;
}

// The order id of the store's purchase data; purchase data without one names itself.
std::string orderIdOf(const std::string& purchaseData) {
    Json::Value data;
    // The object check comes before the lookup because jsoncpp refuses a string key on an array or
    // a number. {"orderId":"A1"} gives A1; an empty or numeric orderId falls through to the whole
    // text.
    if (engine::parseJson(purchaseData, data) && data.isObject() && data["orderId"].isString() &&
        !data["orderId"].asString().empty())
        return data["orderId"].asString();
    return purchaseData;
}

std::filesystem::path savePath() {
    return GameData::getInstance()->getSavePath();
}

// Without a save folder (before start-up made it) nothing is written anywhere else.
bool hasSaveFolder() {
    return !GameData::getInstance()->getSavePath().empty();
}

// Two results: present is false for a missing or empty file, while present true with no value
// means there were bytes that did not decode.
std::optional<MoxGoldManager::PendingPurchase> readRecord(const std::string& name, bool& present) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> data = velquorn_ReadFile(name, length);
    present = data && length > 0;
    return present ? MoxGoldManager::decodeRecord(data.get(), length) : std::nullopt;
}

void removeRecord(const std::string& name) {
    if (!hasSaveFolder())
        return;
    // The error_code overload does not throw, and removing a file that is already gone is
    // harmless, so a record may be cleared twice.
    std::error_code error;
    std::filesystem::remove(savePath() / name, error);
}

// Text that does not start with a number counts as 0 and so sorts before real times.
double tokenValue(const std::string& token) {
    return std::strtod(token.c_str(), nullptr);
}

}  // namespace

MoxGoldManager::MoxGoldManager() {
    center()->addObserver(
        this, [this](engine::Ref* prices) { getProductPriceSucc(prices); }, "nativeGetProductPriceSucc",
        nullptr);
    center()->addObserver(
        this, [this](engine::Ref* result) { buyGoldSucc(result); }, "nativeCallBuyGold", nullptr);
    center()->addObserver(
        this, [this](engine::Ref* reward) { getFreeGoldSucc(reward); }, "nativeGetFreeGoldSucc", nullptr);
}

MoxGoldManager::~MoxGoldManager() {
    // The three observers captured a raw this, so they must be gone before the object is.
    center()->removeAllObservers(this);
}

void MoxGoldManager::initialize() {
    ThirdPartyManager::getInstance()->initBuyIAP(GameSettings::current().storePublicKey);
    loadProductInfo();
}

// Gives an empty array, not null, when the table is not loaded, so callers loop without a check.
// The entries are the table's own rows: a price set on one is seen by whoever reads the table.
engine::Array* MoxGoldManager::getValidIngots() {
    engine::Array* packs = engine::Array::create();
    if (engine::Dictionary* rows = GameConfig::getConfig(IngotConfig::kTableName)) {
        for (const auto& entry : *rows)
            packs->addObject(entry.second);
    }
    return packs;
}

void MoxGoldManager::loadProductInfo() {
    std::string ids;
    engine::Array* packs = getValidIngots();
    for (std::size_t i = 0; i < packs->count(); ++i) {
        auto* pack = dynamic_cast<IngotConfig*>(packs->objectAtIndex(i));
        if (!pack)
            continue;
        // The separator goes in only once something precedes it: p1 and p2 give "p1;p2".
        if (!ids.empty())
            ids += ';';
        ids += pack->getProductID();
    }
    ThirdPartyManager::getInstance()->loadProductInfo(ids);
}

// Returns no outcome; that comes back as the "nativeCallBuyGold" notification, which buyGoldSucc
// handles.
void MoxGoldManager::buyGold(const std::string& productId) {
    ThirdPartyManager::getInstance()->buyProduct(productId);
}

void MoxGoldManager::saveBuyIngotInfo(const std::string& productId, const std::string& token,
                                      const std::string& purchaseData, const std::string& dataSign) {
    // The braces fill PendingPurchase in declaration order. All four fields are strings, so a
    // swapped pair would still compile.
    std::string record = encodeRecord({productId, token, purchaseData, dataSign});
    if (!hasSaveFolder() || !velqourn_SaveFile(recordName(purchaseData), record.data(), record.size()))
        engine::log("MoxGoldManager: the pending purchase record cannot be written");
}

void MoxGoldManager::clearBuyIngotInfo(const std::string& purchaseData) {
    // The file name is derived again from the purchase data, so the caller must pass data with the
    // same order id as the saved one.
    removeRecord(recordName(purchaseData));
}

void MoxGoldManager::adoptOldRecord() {
    bool present = false;
    std::optional<PendingPurchase> old = readRecord(moneyInfoSaveFile, present);
    if (!present || !hasSaveFolder())
        return;
    // Taken over before the old file is emptied: a crash in between leaves both, which name one record.
    if (old && !old->productId.empty())
        saveBuyIngotInfo(old->productId, old->token, old->purchaseData, old->dataSign);
    // A file of zero length reads as not present, so the next entry returns early instead of
    // adopting it again.
    velqourn_SaveFile(moneyInfoSaveFile, "", 0);
}

void MoxGoldManager::checkNeedComitBuyIngot() {
    MoxGoldManager* manager = getInstance();
    // Must run before the folder is listed, so that the adopted record is reported in this same
    // pass.
    manager->adoptOldRecord();
    std::vector<std::pair<std::string, PendingPurchase>> pending;
    for (const std::string& name : pendingRecordNames()) {
        bool present = false;
        std::optional<PendingPurchase> purchase = readRecord(name, present);
        // decodeRecord accepts a record without a product id, so that case is sorted out here.
        if (purchase && !purchase->productId.empty()) {
            pending.emplace_back(name, std::move(*purchase));
        } else {
            engine::log("MoxGoldManager: a damaged pending purchase record is dropped");
            removeRecord(name);
        }
    }
    // In the order they were bought.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        // Compared as numbers, because as text "1000.0" would sort before "999.0". Equal times
        // fall back to the file name, which keeps the order fixed.
        double ta = tokenValue(a.second.token), tb = tokenValue(b.second.token);
        return ta != tb ? ta < tb : a.first < b.first;
    });
    // Sends the stored token, not the current time, so a repeated report carries the same values
    // as the first. The files stay in place here.
    for (const auto& [name, purchase] : pending)
        PlayerManager::getInstance()->buyIngotAction(purchase.productId, purchase.token,
                                                     purchase.purchaseData, purchase.dataSign);
}

void MoxGoldManager::getProductPriceSucc(engine::Ref* prices) {
    auto* text = dynamic_cast<engine::String*>(prices);
    if (text && !text->getString().empty()) {
        std::vector<std::pair<std::string, std::string>> list = parsePriceList(text->getString());
        engine::Array* packs = getValidIngots();
        for (std::size_t i = 0; i < packs->count(); ++i) {
            auto* pack = dynamic_cast<IngotConfig*>(packs->objectAtIndex(i));
            if (!pack)
                continue;
            // The first entry for an id wins; a pack the list does not mention keeps the price it
            // had.
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const auto& entry) { return entry.first == pack->getProductID(); });
            if (found != list.end())
                pack->storePrice = found->second;
        }
        pricesReceived_ = true;
    }
    // Runs for an empty or missing list too, so listeners are told either way, while hasPrices()
    // turns true only for a non-empty text.
    GameData::getInstance()->storePricesReceived = true;
    center()->postNotification("GET_PRICE_SUCC");
}

void MoxGoldManager::buyGoldSucc(engine::Ref* object) {
    auto* result = dynamic_cast<engine::Dictionary*>(object);
    switch (intIn(result, "type")) {
        case kBought: {
            std::string productId = textIn(result, "pId");
            std::string purchaseData = textIn(result, "purchaseData");
            std::string signature = textIn(result, "dataSignature");
            // Taken once, so that the record and the report carry the same time.
            std::string token = serverTimeText();
            // On disk before the report leaves: whatever happens to the report, entry sends it again.
            saveBuyIngotInfo(productId, token, purchaseData, signature);
            // Before log-in there is no one to report for: the game entry reports the record.
            if (!GameData::getInstance()->getPlayer())
                return;
            // The sound depends on kDone alone; with any other result the record is still on disk
            // for the next game entry.
            if (PlayerManager::getInstance()->buyIngotAction(productId, token, purchaseData, signature) ==
                PlayerManager::kDone)
                AudioManager::getInstance()->addSoundToList(kPurchaseSound);
            return;
        }
        case kFailed:
            DialogManagerSeam::get()->showCommonMessage(
                getLocalizedString("SHOP_BuyFailedMsg", "购买失败！"));
            PlayerManager::getInstance()->logPlayerOtpInfo(kFailedPurchaseEvent, kFailedPurchaseValue);
            return;
        // Shows the same message as a failure but writes no usage log.
        case kCancelled:
            DialogManagerSeam::get()->showCommonMessage(
                getLocalizedString("SHOP_BuyFailedMsg", "购买失败！"));
            return;
        default:
            return;
    }
}

void MoxGoldManager::getFreeGoldSucc(engine::Ref* object) {
    auto* reward = dynamic_cast<engine::Dictionary*>(object);
    // A reward without "num" is still reported, with a count of 0.
    int count = intIn(reward, "num");
    // The Java side's "info" text stays out of the report: both fields carry the server time.
    std::string time = serverTimeText();
    PlayerManager::getInstance()->getFreeGoldAction(count, time, time);
}

std::string MoxGoldManager::recordName(const std::string& purchaseData) {
    // The digest keeps characters of the order id that a file name cannot hold out of the path.
    // The same order gives the same name, so saving it again overwrites.
    return kRecordPrefix + stringFromMD5(orderIdOf(purchaseData)) + kRecordSuffix;
}

std::string MoxGoldManager::encodeRecord(const PendingPurchase& purchase) {
    Json::Value record(Json::objectValue);
    record["productId"] = purchase.productId;
    record["token"] = purchase.token;
    record["purchaseData"] = purchase.purchaseData;
    record["dataSign"] = purchase.dataSign;
    std::string text = record.toStyledString();
    // Works in place on the string's own buffer and leaves its size as it was; true enciphers, and
    // decodeRecord passes false to reverse it.
    beta1(text.data(), static_cast<int>(text.size()), true);
    return text;
}

std::optional<MoxGoldManager::PendingPurchase> MoxGoldManager::decodeRecord(const unsigned char* data,
                                                                            std::size_t length) {
    // The cipher takes its length as an int, so a larger size is refused before the cast could
    // change it.
    if (!data || length == 0 || length > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    // A copy, since deciphering overwrites the buffer and the caller's bytes are const.
    std::string text(reinterpret_cast<const char*>(data), length);
    beta1(text.data(), static_cast<int>(text.size()), false);
    Json::Value record;
    // A text that is not UTF-8 was never written by the game and would not write back as it reads.
    if (!engine::isValidUtf8(text) || !engine::parseJson(text, record) || !record.isObject())
        return std::nullopt;
    // A missing or non-string field becomes empty text and does not reject the record.
    auto member = [&](const char* key) {
        return record[key].isString() ? record[key].asString() : std::string();
    };
    return PendingPurchase{member("productId"), member("token"), member("purchaseData"), member("dataSign")};
}

std::vector<std::pair<std::string, std::string>> MoxGoldManager::parsePriceList(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> prices;
    for (const std::string& piece : velquorn_split(text, ";")) {
        // "a:1.99;b;c:2:3" yields only the pair a and 1.99; a price that itself contains a colon
        // is dropped.
        std::vector<std::string> parts = velquorn_split(piece, ":");
        if (parts.size() == 2)
            prices.emplace_back(parts[0], parts[1]);
    }
    return prices;
}

std::vector<std::string> MoxGoldManager::pendingRecordNames() {
    std::vector<std::string> names;
    if (!hasSaveFolder())
        return names;
    std::error_code error;
    // Errors end the loop instead of throwing. A successful increment clears the error that
    // is_regular_file may have set, so one unreadable entry is merely skipped.
    for (std::filesystem::directory_iterator it(savePath(), error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && name.starts_with(kRecordPrefix) && name.ends_with(kRecordSuffix))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
