#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// The game's bridge to the app's Java side: every operation goes through the one Java helper
// interface (javaside::JavaHelper), most of them as an operation code and a text.
class ThirdPartyManager {
public:
    static ThirdPartyManager* getInstance();  // created on first use
    static void Destroy();                    // at a game restart; the next use makes a new one

    void initialize() {}

    // The generic operation; empty text when the Java side gave nothing.
    std::string thirdPartOpt(int code, const std::string& text);

    std::string getMacAddress();
    void openDownLoadClientWeb(const std::string& url);
    // Native dialog: the six texts joined by "|" (unused buttons empty); the Java side posts the event
    // with the pressed button's index. A "|" inside a text becomes "｜", so no text adds a field.
    void showNaviteDialog(const std::string& title, const std::string& message, const std::string& button1,
                          const std::string& button2, const std::string& button3,
                          const std::string& eventName);
    void showSystemLoadingView(const std::string& title, const std::string& message);
    void closeSystemLoadingView();
    void showFullScreenAD();
    // thirdPartTypeInfo: 1 Facebook, 2 Google+.
    bool isThirdPartLogined(int thirdPartTypeInfo);
    // Profile item of the social account: 0 its user id, 1 and 2 the further profile texts.
    std::string getThirdPartUserInfo(int item, int thirdPartTypeInfo);

    // Analytics event; the parameters (texts or integers, may be null) go as "key,value" entries
    // joined by ";" in the dictionary's order.
    void logEvent(const std::string& name, engine::Dictionary* parameters);
    void logEvent(const std::string& name);
    void logFlurryEvent(const std::string& name);

    // The game's single local notification, shown the given seconds from now; and its cancel.
    void sendLocalNotification(const std::string& text, int seconds);
    void cancelLocalNotificationIfNeed();

    void openURL(const std::string& url);
    // Puts the text on the system clipboard (the player's id, to paste elsewhere).
    void copyStringToClip(const std::string& text);
    void exitGame();

private:
    ThirdPartyManager() = default;
};
