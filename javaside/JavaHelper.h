#pragma once

#include <string>

namespace javaside {

// The static methods of the app's Java helper that the game's bridge calls. One implementation is
// current at a time: the desktop one by default, a recording one in tests (setCurrent).
class JavaHelper {
public:
    // The class that holds the static methods, as the bridge names it.
    static constexpr const char* kClassName = "com/velquorn/VelquornJniHelper";
    // Operation code of thirdpartOpt that puts its text on the system clipboard (answer: empty).
    static constexpr int kCopyToClipboard = 115;
    virtual ~JavaHelper() = default;

    // The bridge looks each method up by class, name and signature before it calls it: true when
    // this Java side has it (the desktop one has every method of the helper class).
    virtual bool hasStaticMethod(const std::string& className, const std::string& name,
                                 const std::string& signature) const;

    // The generic operation: an operation code and a text in, a text out.
    virtual std::string thirdpartOpt(int code, const std::string& text) = 0;
    // Analytics event with its parameter text ("key,value" entries joined by ";").
    virtual void velquornLogEvent(const std::string& name, const std::string& parameters) = 0;
    // The player has logged in with this account id.
    virtual void onPlayerLoginSucc(const std::string& accountId) = 0;
    // Schedules (action 0) or cancels (action 1) the local notification with that id.
    virtual void pushLocalNotify(const std::string& text, int action, int id, int seconds) = 0;
    // The web view under a tag: closed, given a new address, or shown in a rectangle of screen pixels
    // (origin at the top left).
    virtual void closeWeb(int tag) = 0;
    virtual void updateWebUrl(const std::string& url, int tag) = 0;
    virtual void showWebUrl(const std::string& url, int x, int y, int width, int height, int tag) = 0;
    // Opens the address outside the app.
    virtual void openExtWebUrl(const std::string& url) = 0;
    // Ends the app; starts it again.
    virtual void exitCurGame() = 0;
    virtual void restartCurGame() = 0;
    // 1 on a wireless network, else 0.
    virtual int isWifi() = 0;

    // The current implementation (the desktop one unless one was set).
    static JavaHelper& current();
    // Makes helper current (not owned; null restores the desktop one).
    static void setCurrent(JavaHelper* helper);
};

}  // namespace javaside
