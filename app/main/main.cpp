// The farm executable: the desktop host running the game's application delegate.
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "app/GameApplication.h"
#include "app/main/StartUpPilot.h"
#include "engine/base/RefPtr.h"
#include "engine/host/DesktopHost.h"
#include "platform/GameSettings.h"

int main(int argc, char** argv) {
    // The host reads its own options and those that take a value; the game's flags are the game's.
    std::vector<char*> hostArgs;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) != GameSettings::kDevTestSceneFlag)
            hostArgs.push_back(argv[i]);
    }
    engine::HostOptions options;
    std::string error;
    if (!engine::HostOptions::parse(
            static_cast<int>(hostArgs.size()), hostArgs.data(), options, error,
            {GameSettings::kSaveDirOption, GameSettings::kServerListOption, GameSettings::kResourcesOption,
             StartUpPilot::kOption, GameSettings::kDevSocketOption})) {
        std::fprintf(stderr,
                     "farm: %s\nusage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH]"
                     " [--save-dir DIR] [--server-list URL] [--resources DIR] [--until-in-game N]\n"
                     "       [--dev-test-scene [--dev-socket URL]]\n",
                     error.c_str());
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
    // The pilot writes the screenshot when it ends the run in the game.
    engine::RefPtr<StartUpPilot> pilot(new StartUpPilot(application, *framesInGame, options.screenshot));
    pilot->release();
    options.screenshot.clear();
    engine::DesktopHost host(options);
    const int status = host.run(*pilot);
    if (status == 0 && !pilot->succeeded()) {
        std::fprintf(stderr, "farm: the game was not entered before the frame cap\n");
        return 1;
    }
    return status;
}
