#include "platform/ThirdPartyManager.h"

#include <initializer_list>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "javaside/JavaHelper.h"
#include "platform/GameStateSeam.h"

namespace {

ThirdPartyManager* s_instance = nullptr;

// Operation codes of the Java side's generic operation.
constexpr int kOptMacAddress = 101;
constexpr int kOptNativeDialog = 111;
constexpr int kOptDownloadClientPage = 112;
constexpr int kOptShowLoadingView = 113;
constexpr int kOptCloseLoadingView = 114;
constexpr int kOptFullScreenAd = 202;
constexpr int kOptIsSignedIn = 402;
constexpr int kOptUserInfo = 403;  // plus the profile item

// The one local notification the game keeps pending.
constexpr int kLocalNotifyId = 8888;
constexpr int kNotifySchedule = 0;
constexpr int kNotifyCancel = 1;

// Usage log of the advert: event 35, value 1 for the full-screen advert.
constexpr int kAdvertUsageEvent = 35;
constexpr int kFullScreenAdUsage = 1;

javaside::JavaHelper& java() {
    return javaside::JavaHelper::current();
}

// A "|"-joined request: a separator inside a field (server texts among them) is replaced by a
// look-alike, so no text can add a field.
std::string joinRequestFields(std::initializer_list<const std::string*> fields) {
    std::string request;
    for (const std::string* field : fields) {
        if (field != *fields.begin())
            request += '|';
        for (char c : *field) {
            if (c == '|') {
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
    for (const auto& [key, value] : parameters->snapshot()) {
        if (!text.empty())
            text += ';';
        text += key;
        text += ',';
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
    s_instance = nullptr;
}

std::string ThirdPartyManager::thirdPartOpt(int code, const std::string& text) {
    return java().thirdpartOpt(code, text);
}

std::string ThirdPartyManager::getMacAddress() {
    return thirdPartOpt(kOptMacAddress, "");
}

void ThirdPartyManager::openDownLoadClientWeb(const std::string& url) {
    thirdPartOpt(kOptDownloadClientPage, url);
}

void ThirdPartyManager::copyStringToClip(const std::string& text) {
    thirdPartOpt(javaside::JavaHelper::kCopyToClipboard, text);
}

void ThirdPartyManager::showNaviteDialog(const std::string& title, const std::string& message,
                                         const std::string& button1, const std::string& button2,
                                         const std::string& button3, const std::string& eventName) {
    thirdPartOpt(kOptNativeDialog,
                 joinRequestFields({&title, &message, &button1, &button2, &button3, &eventName}));
}

void ThirdPartyManager::showSystemLoadingView(const std::string& title, const std::string& message) {
    thirdPartOpt(kOptShowLoadingView, joinRequestFields({&title, &message}));
}

void ThirdPartyManager::closeSystemLoadingView() {
    thirdPartOpt(kOptCloseLoadingView, "");
}

void ThirdPartyManager::showFullScreenAD() {
    GameStateSeam::get()->logPlayerOtpInfo(kAdvertUsageEvent, kFullScreenAdUsage);
    logEvent("PLAYER_EARN_DIAMONDS");
    thirdPartOpt(kOptFullScreenAd, "");
}

bool ThirdPartyManager::isThirdPartLogined(int thirdPartTypeInfo) {
    return thirdPartOpt(kOptIsSignedIn, std::to_string(thirdPartTypeInfo)) == "1";
}

std::string ThirdPartyManager::getThirdPartUserInfo(int item, int thirdPartTypeInfo) {
    return thirdPartOpt(kOptUserInfo + item, std::to_string(thirdPartTypeInfo));
}

void ThirdPartyManager::logEvent(const std::string& name, engine::Dictionary* parameters) {
    java().velquornLogEvent(name, parameterText(parameters));
}

void ThirdPartyManager::logEvent(const std::string& name) {
    logEvent(name, nullptr);
}

void ThirdPartyManager::logFlurryEvent(const std::string& name) {
    logEvent(name, nullptr);
}

void ThirdPartyManager::sendLocalNotification(const std::string& text, int seconds) {
    java().pushLocalNotify(text, kNotifySchedule, kLocalNotifyId, seconds);
}

void ThirdPartyManager::cancelLocalNotificationIfNeed() {
    java().pushLocalNotify("", kNotifyCancel, kLocalNotifyId, 0);
}

void ThirdPartyManager::openURL(const std::string& url) {
    java().openExtWebUrl(url);
}

void ThirdPartyManager::exitGame() {
    java().exitCurGame();
}
