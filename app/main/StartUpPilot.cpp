/*
 * Wraps the game's delegate so that a run plays itself: once the game has launched, a function
 * scheduled on the director taps through the start-up, counts frames from the entry, asks for a
 * screenshot if one is wanted and ends the director. If the wrapped launch fails, nothing is
 * scheduled.
 */
#include "app/main/StartUpPilot.h"

#include <charconv>
#include <string_view>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "state/GameData.h"

namespace {

constexpr const char* kStepKey = "StartUpPilot::step";

}  // namespace

// Nullopt means that the option is not there, 0 that its value cannot be used. The whole text must
// be a positive number: "30" gives 30, while "30x", "0" and "-5" give 0.
std::optional<int> StartUpPilot::framesFromArguments(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != kOption)
            continue;
        std::string_view text = argv[i + 1];
        int frames = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (error == std::errc() && end == text.data() + text.size() && frames > 0)
            return frames;
        return 0;
    }
    return std::nullopt;
}

StartUpPilot::StartUpPilot(engine::ApplicationDelegate& game, int framesInGame, std::string screenshot)
    : game_(game),
      framesInGame_(framesInGame),
      screenshot_(std::move(screenshot)),
      screenshotOk_(screenshot_.empty()) {}

bool StartUpPilot::applicationDidFinishLaunching() {
    if (!game_.applicationDidFinishLaunching())
        return false;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { step(); }, this, 0, false,
                                                              kStepKey);
    return true;
}

void StartUpPilot::step() {
    ++frame_;
    if (!inGame_) {
        inGame_ = GameData::exists() && GameData::getInstance()->isInGame;
        if (inGame_)
            engine::log("in the game after %d frames", frame_);
        else
            taps_.tick();
        return;
    }
    ++framesSinceEntry_;
    // With 10 frames asked for, the picture is requested on the 9th after the entry and the end on
    // the 10th, so a frame can still be drawn in between.
    if (framesSinceEntry_ + 1 == framesInGame_ && !screenshot_.empty()) {
        engine::Renderer::getInstance().requestScreenshot(screenshot_,
                                                          [this](bool ok) { screenshotOk_ = ok; });
    } else if (framesSinceEntry_ >= framesInGame_) {
        engine::Director::getInstance()->end();
    }
}
