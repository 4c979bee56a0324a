// The farm executable: the desktop host running the game's application delegate.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/GameApplication.h"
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
    if (!engine::HostOptions::parse(static_cast<int>(hostArgs.size()), hostArgs.data(), options, error,
                                    {GameSettings::kSaveDirOption, GameSettings::kServerListOption,
                                     GameSettings::kDevSocketOption, GameSettings::kDevContentOption})) {
        std::fprintf(stderr,
                     "farm: %s\nusage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH]"
                     " [--save-dir DIR] [--server-list URL]\n"
                     "       [--dev-test-scene [--dev-socket URL] [--dev-content DIR]]\n",
                     error.c_str());
        return 2;
    }
    GameApplication application(argc, argv);
    engine::DesktopHost host(options);
    return host.run(application);
}
