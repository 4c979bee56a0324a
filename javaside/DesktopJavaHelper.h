#pragma once

#include <functional>

#include "javaside/JavaHelper.h"
#include "javaside/LoopbackStore.h"

namespace javaside {

// The Java side on the desktop: analytics, notifications and the busy indicator are logged; web
// pages (the web view's too) open with the desktop's opener when a display is there (logged
// otherwise); the MAC address is the first real network interface's; a clipboard copy goes to the
// host's clipboard while the host's window (SDL video) is up; the store is the loopback store.
class DesktopJavaHelper : public JavaHelper {
public:
    std::string thirdpartOpt(int code, const std::string& text) override;
    void velquornLogEvent(const std::string& name, const std::string& parameters) override;
    void onPlayerLoginSucc(const std::string& accountId) override;
    void pushLocalNotify(const std::string& text, int action, int id, int seconds) override;
    void closeWeb(int tag) override;
    void updateWebUrl(const std::string& url, int tag) override;
    void showWebUrl(const std::string& url, int x, int y, int width, int height, int tag) override;
    void openExtWebUrl(const std::string& url) override;
    void exitCurGame() override;
    void restartCurGame() override;
    int isWifi() override { return 0; }

    LoopbackStore& store() { return store_; }

    // What ending the app does (the host stops its loop); without one the process exits.
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

private:
    std::function<void()> exitHandler_;
    LoopbackStore store_;
};

}  // namespace javaside
