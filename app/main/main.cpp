// The farm executable: the desktop host running the game's application delegate.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/GameApplication.h"
#include "app/main/StartUpPilot.h"
#include "engine/base/RefPtr.h"
#include "engine/host/DesktopHost.h"
#include "platform/GameSettings.h"

namespace {

const char* const kUsage =
    "usage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--save-dir DIR]"
    " [--server-list URL] [--resources DIR] [--until-in-game N]\n"
    "       [--no-texture-pages] [--dev-test-scene [--dev-socket URL]]\n"
    "  --headless          draw offscreen, without a window\n"
    "  --frames N          stop after N frames; without it the game runs until stopped (Ctrl+C when\n"
    "                      headless), with --headless too\n"
    "  --screenshot FILE   write the last frame to FILE (PNG, or JPEG for .jpg)\n"
    "  --size WxH          the window or offscreen size (default 960x640)\n"
    "  --save-dir DIR      the folder of the player's saved data\n"
    "  --server-list URL   the server list to start from\n"
    "  --resources DIR     the packaged content to start from\n"
    "  --until-in-game N   play a new player through the start-up screens and stop N frames after\n"
    "                      the game is entered (headless; --frames caps the whole run)\n"
    "  --no-texture-pages  draw every picture from a texture of its own (no shared pages)\n"
    "  --dev-test-scene    the developer test scene in place of the game\n"
    "  --dev-socket URL    the command channel the test scene connects to\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The host reads its own options and those that take a value; the game's flags are the game's.
    std::vector<char*> hostArgs;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != GameSettings::kDevTestSceneFlag && arg != GameSettings::kNoTexturePagesFlag)
            hostArgs.push_back(argv[i]);
    }
    engine::HostOptions options;
    std::string error;
    if (!engine::HostOptions::parse(
            static_cast<int>(hostArgs.size()), hostArgs.data(), options, error,
            {GameSettings::kSaveDirOption, GameSettings::kServerListOption, GameSettings::kResourcesOption,
             StartUpPilot::kOption, GameSettings::kDevSocketOption})) {
        std::fprintf(stderr, "farm: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const std::optional<int> framesInGame = StartUpPilot::framesFromArguments(argc, argv);
    if (framesInGame && *framesInGame <= 0) {
        std::fprintf(stderr, "farm: %s needs a number of frames above 0\n", StartUpPilot::kOption);
        return 2;
    }
    GameApplication application(argc, argv);
    if (!framesInGame) {
        engine::DesktopHost host(options);
        return host.run(application);
    }
    // The pilot writes the screenshot when it ends the run in the game; the host writes it when the
    // frame cap ends the run before (at a dialog, say), so no earlier run's picture is left in place.
    engine::RefPtr<StartUpPilot> pilot(new StartUpPilot(application, *framesInGame, options.screenshot));
    pilot->release();
    engine::DesktopHost host(options);
    const int status = host.run(*pilot);
    if (status == 0 && !pilot->succeeded()) {
        std::fprintf(stderr, "farm: the game was not entered before the frame cap\n");
        return 1;
    }
    return status;
}
