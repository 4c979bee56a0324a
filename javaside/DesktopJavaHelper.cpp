#include "javaside/DesktopJavaHelper.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

#include "engine/core/Log.h"

extern char** environ;

namespace javaside {

namespace {

// Operation codes the desktop answers itself; every other code is only logged.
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

}  // namespace

std::string DesktopJavaHelper::thirdpartOpt(int code, const std::string& text) {
    switch (code) {
        case kMacAddress:
            return firstMacAddress();
        case kDownloadPage:
            openWithDesktop(text);
            return {};
        case kIsSignedIn:
            return "0";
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

void DesktopJavaHelper::openExtWebUrl(const std::string& url) {
    openWithDesktop(url);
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
