#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/main/StartUpTaps.h"
#include "engine/base/Ref.h"
#include "engine/host/ApplicationDelegate.h"

// Developer tool of the farm executable (--until-in-game N): plays a new player through the start-up
// screens of a headless run (StartUpTaps) and ends the run N frames after the game was entered, writing the
// screenshot then. A run that never enters the game ends at the host's --frames cap and fails.
class StartUpPilot : public engine::ApplicationDelegate, public engine::Ref {
public:
    static constexpr const char* kOption = "--until-in-game";

    // The frames after the game is entered, when the arguments ask for the pilot (0 for a value that
    // is not a positive number).
    static std::optional<int> framesFromArguments(int argc, const char* const* argv);

    StartUpPilot(engine::ApplicationDelegate& game, int framesInGame, std::string screenshot);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

    // Whether the game was entered and the screenshot (if any) written.
    bool succeeded() const { return inGame_ && screenshotOk_; }

private:
    void step();

    engine::ApplicationDelegate& game_;
    int framesInGame_;
    std::string screenshot_;
    bool inGame_ = false;
    int framesSinceEntry_ = 0;
    bool screenshotOk_;
    StartUpTaps taps_;
    int frame_ = 0;
};
