#pragma once

#include <optional>
#include <string>

// The command line of farm-tutorial-demo: [--frame-cap N] DIR, or --help.
struct TutorialDemoOptions {
    static constexpr const char* kFrameCapOption = "--frame-cap";
    // 50 minutes of game time: the walk of levels 1 to 3 with every screenshot's settling.
    static constexpr int kDefaultFrameCap = 90000;
    // The screenshots' names: the step's id after this, ".png" after that.
    static constexpr const char* kScreenshotPrefix = "step-";
    // The game's log, in the folder beside the screenshots.
    static constexpr const char* kLogName = "game.log";

    std::string folder;
    int frameCap = kDefaultFrameCap;
    bool help = false;

    // Nullopt with a message in error when the arguments cannot be used.
    static std::optional<TutorialDemoOptions> parse(int argc, const char* const* argv, std::string& error);
    // Makes the folder when it is missing and removes an earlier run's screenshots from it, so that
    // only this run's are there; false with a message when it is not a folder or cannot be written.
    static bool prepareFolder(const std::string& folder, std::string& error);
    static const char* usage();
};
