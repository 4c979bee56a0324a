// farm-tutorial-demo: a new player's first game, headless, from a fresh device through the tutorial's
// first levels to the first visitor's order, with a screenshot per step (see TutorialDemoOptions).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/demo/TutorialDemoOptions.h"
#include "app/demo/TutorialWalk.h"
#include "engine/core/Log.h"

namespace {

// Turns the walk's frames into minutes of game time: 90000 / 30 / 60 is 50.
constexpr double kFramesPerSecond = 30;

// Ctrl+C or SIGTERM ends the walk after its frame, so the servers and the save folder go as usual.
void onStopSignal(int) {
    TutorialWalk::requestStop();
}

// unique_ptr calls its deleter only for a pointer that is not null, so a failed fopen never
// reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Exit status 0 means that the order was delivered or the help was shown, 2 that the arguments,
// the folder or the log could not be used, and 1 that the game was not entered or the walk ended
// without the delivery.
int main(int argc, char** argv) {
    std::string error;
    const auto options = TutorialDemoOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "farm-tutorial-demo: %s\n%s", error.c_str(), TutorialDemoOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(TutorialDemoOptions::usage(), stdout);
        return 0;
    }
    if (!TutorialDemoOptions::prepareFolder(options->folder, error)) {
        std::fprintf(stderr, "farm-tutorial-demo: %s\n", error.c_str());
        return 2;
    }
    const std::string logPath =
        (std::filesystem::path(options->folder) / TutorialDemoOptions::kLogName).string();
    std::unique_ptr<std::FILE, FileCloser> log(std::fopen(logPath.c_str(), "w"));
    if (!log) {
        std::fprintf(stderr, "farm-tutorial-demo: cannot write %s\n", logPath.c_str());
        return 2;
    }
    // The sink keeps the bare file pointer, so it must be removed before the log closes at the end
    // of main. A string_view need not end in a null character, hence the length passed with the
    // text.
    engine::setLogSink([file = log.get()](std::string_view line) {
        std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    // The braces set the flags to 0, so the handler stays installed and a second Ctrl+C only sets
    // the same flag again.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    int status = 1;
    {
        // The walk lives in a block of its own so that its destructor runs while the log sink is
        // still set, and what the game logs on its way down reaches the file.
        TutorialWalk walk(options->folder);
        if (!walk.canDraw())
            std::printf("No offscreen GL: the steps go without screenshots.\n");
        if (!walk.launch()) {
            std::fprintf(stderr,
                         "farm-tutorial-demo: the game was not entered within %d frames (%s); see %s\n",
                         TutorialWalk::kLaunchFrames, TutorialWalk::whereItStands().c_str(), logPath.c_str());
        } else {
            std::printf("In the game at %.1f s of game time.\n", walk.gameSeconds());
            const TutorialWalk::Outcome outcome =
                walk.walk(options->frameCap, [](const TutorialWalk::Step& step) {
                    std::printf("step %d at %.1f s%s%s\n", step.id, step.gameSeconds,
                                step.screenshot.empty() ? "" : ": ", step.screenshot.c_str());
                    // Output to a pipe or file is held back in a buffer; flushing shows each step
                    // as it comes.
                    std::fflush(stdout);
                });
            std::printf("Steps (%zu):", outcome.steps.size());
            for (const TutorialWalk::Step& step : outcome.steps)
                std::printf(" %d", step.id);
            std::printf("\nCommands sent: %d, in %d batches (keep-alives left out).\n", walk.commandsSent(),
                        walk.batchesSent());
            if (outcome.delivered) {
                std::printf("The first visitor's order was delivered at %.1f min of game time.\n",
                            walk.gameSeconds() / 60);
                status = 0;
            } else {
                // The two streams are buffered differently, so without this the error could appear
                // ahead of the list of steps printed before it.
                std::fflush(stdout);
                std::fprintf(stderr,
                             "farm-tutorial-demo: the first visitor's order was not delivered: %s after %d "
                             "frames (%.1f min of game time): %s, the last step %d; see %s\n",
                             outcome.stopped ? "stopped" : "the frame cap reached", outcome.frames,
                             outcome.frames / kFramesPerSecond / 60, TutorialWalk::whereItStands().c_str(),
                             outcome.steps.empty() ? 0 : outcome.steps.back().id, logPath.c_str());
            }
        }
    }
    engine::setLogSink({});
    std::fflush(stdout);
    return status;
}
