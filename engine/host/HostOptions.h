#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// How the desktop host runs: a window (when a display is there) or headless offscreen, for a number
// of frames (0 = until quit), optionally writing a screenshot after the last frame.
struct HostOptions {
    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 640;

    bool headless = false;
    int frames = 0;
    std::string screenshot;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string title = "Farm";

    // --headless, --frames N, --screenshot FILE, --size WxH, and the application's own options named
    // in applicationOptions (each followed by one value, left to the application). False (with a
    // message) on anything else.
    static bool parse(int argc, const char* const* argv, HostOptions& options, std::string& error,
                      std::initializer_list<std::string_view> applicationOptions = {});
    // True when there is no display to open a window on (and no SDL video driver is named).
    static bool noDisplay();
};

}  // namespace engine
