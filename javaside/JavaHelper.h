#pragma once

#include <string>

namespace javaside {

// The static methods of the app's Java helper that the game's bridge calls. One implementation is
// current at a time: the desktop one by default, a recording one in tests (setCurrent).
class JavaHelper {
public:
    // Operation code of thirdpartOpt that puts its text on the system clipboard (answer: empty).
    static constexpr int kCopyToClipboard = 115;
    virtual ~JavaHelper() = default;

    // The generic operation: an operation code and a text in, a text out.
    virtual std::string thirdpartOpt(int code, const std::string& text) = 0;
    // Analytics event with its parameter text ("key,value" entries joined by ";").
    virtual void velquornLogEvent(const std::string& name, const std::string& parameters) = 0;
    // The player has logged in with this account id.
    virtual void onPlayerLoginSucc(const std::string& accountId) = 0;
    // Schedules (action 0) or cancels (action 1) the local notification with that id.
    virtual void pushLocalNotify(const std::string& text, int action, int id, int seconds) = 0;
    // Opens the address outside the app.
    virtual void openExtWebUrl(const std::string& url) = 0;
    // Ends the app.
    virtual void exitCurGame() = 0;
    // 1 on a wireless network, else 0.
    virtual int isWifi() = 0;

    // The current implementation (the desktop one unless one was set).
    static JavaHelper& current();
    // Makes helper current (not owned; null restores the desktop one).
    static void setCurrent(JavaHelper* helper);
};

}  // namespace javaside
