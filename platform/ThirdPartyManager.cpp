/*
 * Turns the game's requests for store, device, advert, sign-in and analytics services into calls
 * of the Java bridge. Most methods pick an operation code, flatten their arguments to one text and
 * go through thirdPartOpt, which turns a missing answer into an empty string. Analytics,
 * notifications, the login report, opening a page, exit and network status use bridge functions of
 * their own. The only state here is the singleton pointer, so destroying the object loses no
 * settings.
 */
#include "platform/ThirdPartyManager.h"

#include <initializer_list>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "platform/GameStateSeam.h"
#include "platform/JavaBridge.h"

namespace {

// Owned here: getInstance fills it and Destroy deletes and clears it, so a pointer kept across
// Destroy dangles. Callers should fetch the instance again.
ThirdPartyManager* s_instance = nullptr;

// The one local notification the game keeps pending.
constexpr int kLocalNotifyId = 8888;
constexpr int kNotifySchedule = 0;
constexpr int kNotifyCancel = 1;

// Usage log of the adverts: event 35, with the advert's kind.
constexpr int kAdvertUsageEvent = 35;
constexpr int kMoreGamesUsage = 0;
constexpr int kFullScreenAdUsage = 1;
constexpr int kVideoAdUsage = 2;
constexpr const char* kAdvertEvent = "PLAYER_EARN_DIAMONDS";

// A "|"-joined request: a separator inside a field (server texts among them) is replaced by a
// look-alike, so no text can add a field.
std::string joinRequestFields(std::initializer_list<const std::string*> fields) {
    // The fields "A|B", "" and "C" become "A｜B||C": the empty field still takes its place, so the
    // receiver can rely on positions.
    std::string request;
    for (const std::string* field : fields) {
        if (field != *fields.begin())
            request += '|';
        for (char c : *field) {
            if (c == '|') {
                // The replacement is a multi-byte character, so the request may be longer in bytes
                // than its fields and separators together.
                request += "\uFF5C";
            } else {
                request += c;
            }
        }
    }
    return request;
}

std::string parameterText(engine::Dictionary* parameters) {
    std::string text;
    if (!parameters)
        return text;
    // A text "level" of "5" and an integer "gold" of 20, in that order, give "level,5;gold,20".
    // Null parameters give an empty text.
    for (const auto& [key, value] : parameters->snapshot()) {
        // An entry adds at least its comma, so even an empty first key leaves the text non-empty
        // and the next entry gets its separator.
        if (!text.empty())
            text += ';';
        text += key;
        text += ',';
        // A value that is neither a text nor an integer matches no branch, and its key goes out
        // with nothing after the comma.
        if (auto* s = dynamic_cast<engine::String*>(value)) {
            text += s->getString();
        } else if (auto* n = dynamic_cast<engine::Integer*>(value)) {
            text += std::to_string(n->getValue());
        }
    }
    return text;
}

}  // namespace

ThirdPartyManager* ThirdPartyManager::getInstance() {
    if (!s_instance)
        s_instance = new ThirdPartyManager();
    return s_instance;
}

void ThirdPartyManager::Destroy() {
    delete s_instance;
    // Clearing the pointer lets the next getInstance build a new object and makes a second Destroy
    // harmless, since deleting null does nothing.
    s_instance = nullptr;
}

std::string ThirdPartyManager::thirdPartOpt(int code, const std::string& text) {
    const char* answer = zelk_thirdpartOpt(code, text.c_str());
    // The null test must come first, because building a std::string from a null pointer is
    // undefined. The answer is copied, so callers never hold the bridge's pointer.
    return answer ? std::string(answer) : std::string();
}

void ThirdPartyManager::initBuyIAP(const std::string& publicKey) {
    thirdPartOpt(kInitBuyIAP, publicKey);
}

void ThirdPartyManager::loadProductInfo(const std::string& productIds) {
    thirdPartOpt(kLoadProductInfo, productIds);
}

void ThirdPartyManager::buyProduct(const std::string& productId) {
    thirdPartOpt(kBuyProduct, productId);
}

std::string ThirdPartyManager::getMacAddress() {
    return thirdPartOpt(kMacAddress, "");
}

std::string ThirdPartyManager::getDeviceToken() {
    return thirdPartOpt(kDeviceToken, "");
}

void ThirdPartyManager::rateView(const std::string& text) {
    thirdPartOpt(kRateView, text);
}

void ThirdPartyManager::showNaviteDialog(const std::string& title, const std::string& message,
                                         const std::string& button1, const std::string& button2,
                                         const std::string& button3, const std::string& eventName) {
    // The order of the six fields is part of the request's format, and unused buttons must still
    // be passed as empty texts to keep the event name in sixth place.
    thirdPartOpt(kNativeDialog,
                 joinRequestFields({&title, &message, &button1, &button2, &button3, &eventName}));
}

void ThirdPartyManager::openDownLoadClientWeb(const std::string& url) {
    thirdPartOpt(kDownloadClientPage, url);
}

void ThirdPartyManager::showSystemLoadingView(const std::string& title, const std::string& message) {
    thirdPartOpt(kShowLoadingView, joinRequestFields({&title, &message}));
}

void ThirdPartyManager::closeSystemLoadingView() {
    thirdPartOpt(kCloseLoadingView, "");
}

void ThirdPartyManager::copyStringToClip(const std::string& text) {
    thirdPartOpt(kCopyToClip, text);
}

void ThirdPartyManager::customerSupport(const std::string& text) {
    thirdPartOpt(kCustomerSupport, text);
}

void ThirdPartyManager::openMoreGames() {
    // The usage record and the analytics event go out before the request, so they count attempts,
    // whether or not anything is then shown.
    GameStateSeam::get()->logPlayerOtpInfo(kAdvertUsageEvent, kMoreGamesUsage);
    logEvent(kAdvertEvent);
    thirdPartOpt(kMoreGames, "");
}

void ThirdPartyManager::showFullScreenAD() {
    GameStateSeam::get()->logPlayerOtpInfo(kAdvertUsageEvent, kFullScreenAdUsage);
    logEvent(kAdvertEvent);
    thirdPartOpt(kFullScreenAd, "");
}

void ThirdPartyManager::showVidioAd() {
    // Unlike the other two reported adverts, the video sends the usage record alone, without the
    // analytics event.
    GameStateSeam::get()->logPlayerOtpInfo(kAdvertUsageEvent, kVideoAdUsage);
    thirdPartOpt(kVideoAd, "");
}

void ThirdPartyManager::showBannerAd() {
    thirdPartOpt(kShowBannerAd, "");
}

void ThirdPartyManager::hideBannerAd() {
    thirdPartOpt(kHideBannerAd, "");
}

void ThirdPartyManager::thirdPartAccess(int thirdPartTypeInfo) {
    thirdPartOpt(kThirdPartAccess, std::to_string(thirdPartTypeInfo));
}

void ThirdPartyManager::thirdPartLogout(int thirdPartTypeInfo) {
    thirdPartOpt(kThirdPartLogout, std::to_string(thirdPartTypeInfo));
}

bool ThirdPartyManager::isThirdPartLogined(int thirdPartTypeInfo) {
    // Only the exact answer "1" counts as signed in; a null answer arrives here as empty text and
    // gives false.
    return thirdPartOpt(kIsThirdPartLogined, std::to_string(thirdPartTypeInfo)) == "1";
}

std::string ThirdPartyManager::getThirdPartUserInfo(int item, int thirdPartTypeInfo) {
    // The item is added to the base code: item 2 asks operation 405. It must not be negative, as
    // -1 would give 402, the sign-in check.
    return thirdPartOpt(kThirdPartUserInfo + item, std::to_string(thirdPartTypeInfo));
}

void ThirdPartyManager::logEvent(const std::string& name, engine::Dictionary* parameters) {
    // The joined text is a temporary that lives until the bridge call returns, so its pointer is
    // valid only during the call.
    zelk_velquornLogEvent(name.c_str(), parameterText(parameters).c_str());
}

void ThirdPartyManager::logEvent(const std::string& name) {
    logEvent(name, nullptr);
}

void ThirdPartyManager::logFlurryEvent(const std::string& name) {
    logEvent(name, nullptr);
}

void ThirdPartyManager::sendLocalNotification(const std::string& text, int seconds) {
    zelk_pushLocalNotify(text.c_str(), kNotifySchedule, kLocalNotifyId, seconds);
}

void ThirdPartyManager::cancelLocalNotificationIfNeed() {
    // Uses the same fixed id as the scheduling call, so there is no id to remember and the cancel
    // works even after this object was remade.
    zelk_pushLocalNotify("", kNotifyCancel, kLocalNotifyId, 0);
}

void ThirdPartyManager::onPlayLoginSucc(const std::string& text) {
    zelk_onPlayerLoginSucc(text.c_str());
}

void ThirdPartyManager::openURL(const std::string& url) {
    zelk_openExtWebUrl(url.c_str());
}

void ThirdPartyManager::exitGame() {
    zelk_exitCurGame();
}

int ThirdPartyManager::getNetStatus() {
    return zelk_isWifi();
}
