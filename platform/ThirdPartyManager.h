#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// The game's bridge to the app's Java side, through the exported bridge functions (JavaBridge.h):
// most operations go through the generic one, as an operation code and a text. It keeps no state;
// a game restart destroys it and the next use makes a new one.
class ThirdPartyManager {
public:
    // Operation codes of the Java side's generic operation.
    static constexpr int kInitBuyIAP = 0;
    static constexpr int kLoadProductInfo = 1;
    static constexpr int kBuyProduct = 3;
    static constexpr int kMacAddress = 101;
    static constexpr int kDeviceToken = 102;
    static constexpr int kRateView = 110;
    static constexpr int kNativeDialog = 111;
    static constexpr int kDownloadClientPage = 112;
    static constexpr int kShowLoadingView = 113;
    static constexpr int kCloseLoadingView = 114;
    static constexpr int kCopyToClip = 115;
    static constexpr int kCustomerSupport = 116;
    static constexpr int kMoreGames = 200;
    static constexpr int kShowBannerAd = 201;
    static constexpr int kFullScreenAd = 202;
    static constexpr int kHideBannerAd = 203;
    static constexpr int kVideoAd = 205;
    static constexpr int kThirdPartAccess = 400;
    static constexpr int kThirdPartLogout = 401;
    static constexpr int kIsThirdPartLogined = 402;
    static constexpr int kThirdPartUserInfo = 403;  // plus the profile item
    // thirdPartTypeInfo: the social accounts.
    static constexpr int kFacebook = 1;
    static constexpr int kGooglePlus = 2;

    static ThirdPartyManager* getInstance();  // created on first use
    static void Destroy();                    // at a game restart; the next use makes a new one

    void initialize() {}

    // The generic operation; empty text when the Java side gave nothing.
    std::string thirdPartOpt(int code, const std::string& text);

    // --- Store --------------------------------------------------------------------------------------
    // Starts store billing with the store's public key.
    void initBuyIAP(const std::string& publicKey);
    // Asks for the prices of the product ids (joined by ";"); they come back through
    // nativeGetProductPriceSucc.
    void loadProductInfo(const std::string& productIds);
    // Starts a purchase; the result comes back through nativeCallBuyGold.
    void buyProduct(const std::string& productId);

    // --- Device, pages and the system's views ------------------------------------------------------------
    std::string getMacAddress();
    // The push token, sent to the server when the game is entered.
    std::string getDeviceToken();
    void rateView(const std::string& text);
    // Native dialog: the six texts joined by "|" (unused buttons empty); the Java side posts the event
    // with the pressed button's index. A "|" inside a text becomes "｜", so no text adds a field.
    void showNaviteDialog(const std::string& title, const std::string& message, const std::string& button1,
                          const std::string& button2, const std::string& button3,
                          const std::string& eventName);
    void openDownLoadClientWeb(const std::string& url);
    void showSystemLoadingView(const std::string& title, const std::string& message);
    void closeSystemLoadingView();
    // Puts the text on the system clipboard (the player's id, to paste elsewhere).
    void copyStringToClip(const std::string& text);
    void customerSupport(const std::string& text);

    // --- Adverts: the first three report their usage (command 2008, 35 and 0, 1 or 2) first ----------
    void openMoreGames();
    void showFullScreenAD();
    void showVidioAd();
    void showBannerAd();
    void hideBannerAd();

    // --- Social sign-in; thirdPartTypeInfo 1 Facebook, 2 Google+ -------------------------------------
    // Starts the sign-in; success comes back as "THIRD_PART_LOGIN_SUCC".
    void thirdPartAccess(int thirdPartTypeInfo);
    void thirdPartLogout(int thirdPartTypeInfo);
    bool isThirdPartLogined(int thirdPartTypeInfo);
    // Profile item of the social account: 0 its user id, 1 and 2 the further profile texts.
    std::string getThirdPartUserInfo(int item, int thirdPartTypeInfo);
    // Friend invitations and the social page: no effect.
    void sendInviteRequest(const std::string& /*message*/) {}
    void inviteFBIds(const std::string& /*ids*/) {}
    void queryInviteIds() {}
    void checkFBIds(const std::string& /*ids*/) {}
    void addFBIdsForInvite(const std::string& /*id*/) {}
    void addFBIdsForRemove(const std::string& /*id*/) {}
    void openFACEBOOKURL() {}

    // --- Analytics ------------------------------------------------------------------------------------
    // The parameters (texts or integers, may be null) go as "key,value" entries joined by ";" in the
    // dictionary's order.
    void logEvent(const std::string& name, engine::Dictionary* parameters);
    void logEvent(const std::string& name);
    void logFlurryEvent(const std::string& name);

    // --- The rest of the helper's methods ----------------------------------------------------------
    // The game's single local notification, shown the given seconds from now; and its cancel.
    void sendLocalNotification(const std::string& text, int seconds);
    void cancelLocalNotificationIfNeed();
    // Tells the Java side the player has logged in (the account id).
    void onPlayLoginSucc(const std::string& text);
    void openURL(const std::string& url);
    void exitGame();
    // 1 on a wireless network, else 0.
    int getNetStatus();

private:
    ThirdPartyManager() = default;
};
