/*
 * Reads the demo's command line into options and readies the folder for its output. Parsing
 * doesn't touch the disk, so a folder name it accepts is only checked, created and cleared of
 * earlier screenshots by prepareFolder. Both steps report a failure through their return value and
 * put a message for the user in error.
 */
#include "app/demo/TutorialDemoOptions.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

std::optional<TutorialDemoOptions> TutorialDemoOptions::parse(int argc, const char* const* argv,
                                                              std::string& error) {
    TutorialDemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == kFrameCapOption) {
            // The next argument is consumed whatever it looks like; when there is none, the empty
            // text fails the number check below.
            const std::string_view text = i + 1 < argc ? argv[++i] : "";
            int frames = 0;
            const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), frames);
            // The end check refuses trailing characters: for "90x" the conversion yields 90 but
            // stops at the x. A number too large for int sets failed.
            if (failed != std::errc() || end != text.data() + text.size() || frames <= 0) {
                error = std::string(kFrameCapOption) + " needs a number of frames above 0, not \"" +
                        std::string(text) + "\"";
                return std::nullopt;
            }
            options.frameCap = frames;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option \"" + std::string(arg) + "\"";
            return std::nullopt;
        } else if (!options.folder.empty()) {
            error = "one folder only, not \"" + options.folder + "\" and \"" + std::string(arg) + "\"";
            return std::nullopt;
        } else {
            options.folder = arg;
        }
    }
    // Help needs no folder, but a bad argument before or after it still fails in the loop.
    if (options.folder.empty() && !options.help) {
        error = "the folder for the screenshots is missing";
        return std::nullopt;
    }
    return options;
}

bool TutorialDemoOptions::prepareFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::create_directories(folder, failure);
    // This test decides, not the result of create_directories, which also returns false when the
    // folder already exists.
    if (!fs::is_directory(folder)) {
        error = "\"" + folder + "\" is not a folder and cannot be made one" +
                (failure ? " (" + failure.message() + ")" : std::string());
        return false;
    }
    // Adding and removing entries in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "\"" + folder + "\" cannot be written";
        return false;
    }
    // Paths are gathered before anything is removed, since it is unspecified whether a directory
    // iterator notices changes made during the walk.
    std::vector<fs::path> earlier;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start of the name; subfolders and other files
        // stay.
        if (entry.is_regular_file() && name.rfind(kScreenshotPrefix, 0) == 0 &&
            entry.path().extension() == ".png")
            earlier.push_back(entry.path());
    }
    for (const fs::path& path : earlier)
        fs::remove(path, failure);
    return true;
}

const char* TutorialDemoOptions::usage() {
    return "usage: farm-tutorial-demo [--frame-cap N] DIR\n"
           "  Plays a new player's first game headless, on a fresh save folder against the loopback\n"
           "  servers in this process: the start-up (a server picked, \"new guest\") and the tutorial's\n"
           "  levels 1 to 3 up to the first visitor's order, as the tests' pilot does. Writes a screenshot\n"
           "  per script step to DIR/step-<step>.png and the game's log to DIR/game.log, and prints the\n"
           "  steps and the number of commands sent. Ends with status 0 once the order is delivered, 1\n"
           "  when it was not by the frame cap or Ctrl+C (the last step printed), 2 on bad arguments.\n"
           "  --frame-cap N   the walk's frames at most (30 a second of game time; default 90000)\n";
}
