/*
 * Fills the desktop host's options from the command line and decides whether a window can be
 * opened at all. Parsing walks the arguments once, left to right, and stops at the first one it
 * cannot accept; options read before that keep their new values. A repeated option overwrites the
 * earlier value.
 */
#include "engine/host/HostOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr int kMaxSide = 8192;

// Accepts a whole decimal number from min to max, both included; "12x", "" and " 5" are refused.
// When the number is out of range, out has been overwritten although the result is false.
bool readInt(const char* text, int& out, int min, int max) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

}  // namespace

bool HostOptions::parse(int argc, const char* const* argv, HostOptions& options, std::string& error,
                        std::initializer_list<std::string_view> applicationOptions) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last ends as an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            if (!readInt(argv[++i], options.frames, 0, 1 << 30)) {
                error = "--frames takes a whole number";
                return false;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            const std::string size = argv[++i];
            const std::size_t x = size.find('x');
            // "1280x720" splits at index 4 into 1280 and 720; "1280x720x2" fails because "720x2"
            // is not a number.
            if (x == std::string::npos || !readInt(size.substr(0, x).c_str(), options.width, 1, kMaxSide) ||
                !readInt(size.substr(x + 1).c_str(), options.height, 1, kMaxSide)) {
                error = "--size takes WIDTHxHEIGHT";
                return false;
            }
        } else if (hasValue && std::find(applicationOptions.begin(), applicationOptions.end(), arg) !=
                                   applicationOptions.end()) {
            ++i;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}

bool HostOptions::noDisplay() {
    // A video driver named explicitly (SDL's offscreen driver included) is tried as it is.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset.
    if (driver && *driver)
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

}  // namespace engine
