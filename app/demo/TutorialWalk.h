#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/TutoPilot.h"
#include "engine/core/Clock.h"

namespace devserver {
class DevServer;
}
namespace engine {
class OffscreenContext;
}

// Developer tool of the tutorial demo and its benchmark: a new player's first game, played headless
// by the tests' pilot (TutoPilot) on a fresh device, in this process with the loopback servers. The
// game runs on a virtual clock, one animation interval a frame, without real-time pacing; the game
// server's clock is set to the game's wall clock before every frame, and each batch sent is answered
// within its frame. It ends once the first visitor's order is delivered with no level script running,
// or fails at the frame cap.
//
// One walk at a time in a process: it sets up the engine, the game's global state and the wall clock,
// and takes them down again when it goes.
class TutorialWalk {
public:
    // The game's wall clock at the virtual clock's 0 (2026-01-01, 00:00 UTC): runs repeat exactly.
    static constexpr double kWallStart = 1767225600;
    // Frames the start-up may take to reach the game.
    static constexpr int kLaunchFrames = 3000;
    // A new step's screen settles in this many frames (fades, the guide's clip, a window's opening)
    // before its screenshot; the pilot waits meanwhile.
    static constexpr int kSettleFrames = 90;

    struct Step {
        int id = 0;
        int frame = 0;           // the walk's frame at which the step came
        double gameSeconds = 0;  // the game time then, from the launch
        std::string screenshot;  // the file written, empty when none was asked for or it failed
    };
    struct Outcome {
        bool delivered = false;  // the first visitor's order, with no level script running
        bool stopped = false;    // ended by requestStop
        std::vector<Step> steps;
        int frames = 0;  // frames of the walk (screenshots' settling included)
        // The walk's last frame that moved the tutorial on (a new step, a script's end, the delivery),
        // with the wall and game time then: what a walk that ran into the cap really walked.
        int lastProgressFrame = 0;
        double lastProgressWallSeconds = 0;
        double lastProgressGameSeconds = 0;
    };

    // Screenshots of each step go to the folder (empty: none, and nothing is ever drawn).
    explicit TutorialWalk(std::string screenshotFolder = {});
    ~TutorialWalk();
    TutorialWalk(const TutorialWalk&) = delete;
    TutorialWalk& operator=(const TutorialWalk&) = delete;

    // The first launch: the start-up screens tapped through (the server shown chosen, a new guest)
    // into the game; false when the game was not entered within kLaunchFrames.
    bool launch();
    // The pilot's walk from the game's entry, at most frameCap frames; onStep is called at each new
    // step, after its screenshot.
    Outcome walk(int frameCap, const std::function<void(const Step&)>& onStep = {});

    // Ends the launch or walk under way after its frame, as its cap would (a stop signal's handler
    // calls it, so that the walk still takes its servers and save folder down).
    static void requestStop();

    // The first visitor's order delivered (the host's tutorial bit of it, set once the delivery is
    // accepted) and no level script running.
    static bool firstOrderDelivered();
    // Where the tutorial stands: "level script L, step S, sub-stage U", or that none runs.
    static std::string whereItStands();

    // The command queue's batch handled by the server and its reply taken on this thread before the
    // next frame, so no game time passes on the way.
    static void answerWithinTheFrame();
    // Commands the game server received, the channel's keep-alives left out.
    int commandsSent() const;
    int batchesSent() const;
    // Game time since the launch.
    double gameSeconds() const { return clock_.now(); }
    // Whether screenshots can be drawn (an offscreen GL context was made).
    bool canDraw() const { return offscreen_ != nullptr; }

private:
    // One frame: the server's clock set to the game's, the frame, and the batch it sent answered.
    void frame(const std::function<void()>& beforeFrame = {});
    std::string screenshotOf(int step);

    std::string screenshotFolder_;
    std::string saveFolder_;
    engine::VirtualClock clock_;
    std::unique_ptr<engine::OffscreenContext> offscreen_;
    std::unique_ptr<devserver::DevServer> servers_;
    std::unique_ptr<GameApplication> app_;
    TutoPilot pilot_;
};
