#include "javaside/DesktopJavaHelper.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "javaside/DesktopDialogLayer.h"
#include "javaside/NativeDialogRequest.h"

extern char** environ;

namespace javaside {

namespace {

// Operation codes the desktop answers itself; every other code is only logged.
constexpr int kInitBilling = 0;
constexpr int kLoadPrices = 1;
constexpr int kBuyProduct = 3;
constexpr int kMacAddress = 101;
constexpr int kDownloadPage = 112;
constexpr int kIsSignedIn = 402;

// Texts from the game are logged as they are, never as a format.
void logLine(const char* what, const std::string& detail) {
    engine::logText(std::string("[java] ") + what + " " + detail);
}

// The first network interface with a real hardware address.
std::string firstMacAddress() {
    std::error_code error;
    std::filesystem::directory_iterator it("/sys/class/net", error);
    if (error)
        return {};
    for (const auto& entry : it) {
        if (entry.path().filename() == "lo")
            continue;
        std::ifstream in(entry.path() / "address");
        std::string address;
        if (std::getline(in, address) && !address.empty() && address != "00:00:00:00:00:00")
            return address;
    }
    return {};
}

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Hands a web address to the desktop's opener, as one argument (never through a shell).
void openWithDesktop(const std::string& url) {
    if (!(url.starts_with("http://") || url.starts_with("https://")) || !hasDisplay()) {
        logLine("open page", url);
        return;
    }
    char opener[] = "xdg-open";
    std::string address = url;
    char* argv[] = {opener, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        logLine("open page (no opener)", url);
    }
}

// A native dialog inside the game's window, over the scene (headless too, so that a screenshot shows
// what the run stopped at): the frames go on while it waits. The answer reaches the game in the next
// frame, as the Java side's callback would.
void showNativeDialog(const std::string& text) {
    auto request = NativeDialogRequest::parse(text);
    if (!request) {
        logLine("dialog refused (bad request)", "");
        return;
    }
    logLine("dialog", request->title + ": " + request->message);
    std::vector<DesktopDialogLayer::Button> buttons;
    for (int i = 0; i < static_cast<int>(request->buttons.size()); ++i) {
        if (!request->buttons[i].empty())
            buttons.push_back({request->buttons[i], i});
    }
    auto answer = [event = request->event](int pressed) {
        engine::MainThreadQueue::instance().post([event, pressed] { postDialogAnswer(event, pressed); });
    };
    if (!DesktopDialogLayer::show(request->title, request->message, buttons, answer))
        logLine("dialog not shown (no scene)", "");
}

// The host's clipboard, through SDL's video (the window's); headless there is none.
void copyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0)
        logLine("no clipboard: not copied", "");
}

}  // namespace

std::string DesktopJavaHelper::thirdpartOpt(int code, const std::string& text) {
    switch (code) {
        case kInitBilling:
            store_.initialize(text);
            return {};
        case kLoadPrices:
            store_.loadProductInfo(text);
            return {};
        case kBuyProduct:
            store_.buyProduct(text);
            return {};
        case kMacAddress:
            return firstMacAddress();
        case kDownloadPage:
            openWithDesktop(text);
            return {};
        case kIsSignedIn:
            return "0";
        case NativeDialogRequest::kOperationCode:
            showNativeDialog(text);
            return {};
        case kCopyToClipboard:
            copyToClipboard(text);
            return {};
        default:
            logLine(("operation " + std::to_string(code)).c_str(), text);
            return {};
    }
}

void DesktopJavaHelper::velquornLogEvent(const std::string& name, const std::string& parameters) {
    logLine("analytics", name + " [" + parameters + "]");
}

void DesktopJavaHelper::onPlayerLoginSucc(const std::string& accountId) {
    logLine("logged in", accountId);
}

void DesktopJavaHelper::pushLocalNotify(const std::string& text, int action, int id, int seconds) {
    if (action == 0) {
        logLine("notification", std::to_string(id) + " in " + std::to_string(seconds) + " s: " + text);
    } else {
        logLine("notification cancelled", std::to_string(id));
    }
}

// The desktop has no web view over the game: the page opens in the browser.
void DesktopJavaHelper::closeWeb(int tag) {
    logLine("web view closed", std::to_string(tag));
}

void DesktopJavaHelper::updateWebUrl(const std::string& url, int tag) {
    logLine(("web view " + std::to_string(tag) + " now").c_str(), url);
}

void DesktopJavaHelper::showWebUrl(const std::string& url, int x, int y, int width, int height, int tag) {
    logLine(("web view " + std::to_string(tag) + " at " + std::to_string(x) + "," + std::to_string(y) + " " +
             std::to_string(width) + "x" + std::to_string(height))
                .c_str(),
            "");
    openWithDesktop(url);
}

void DesktopJavaHelper::openExtWebUrl(const std::string& url) {
    openWithDesktop(url);
}

void DesktopJavaHelper::restartCurGame() {
    logLine("restart", "");
}

void DesktopJavaHelper::exitCurGame() {
    logLine("exit", "");
    if (exitHandler_) {
        exitHandler_();
    } else {
        std::exit(0);
    }
}

}  // namespace javaside
