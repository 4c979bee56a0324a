// The farm executable: the desktop host running the game's application delegate.
#include <cstdio>

#include "app/GameApplication.h"
#include "engine/host/DesktopHost.h"
#include "platform/GameSettings.h"

int main(int argc, char** argv) {
    engine::HostOptions options;
    std::string error;
    if (!engine::HostOptions::parse(argc, argv, options, error,
                                    {GameSettings::kSaveDirOption, GameSettings::kServerListOption})) {
        std::fprintf(stderr,
                     "farm: %s\nusage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH]"
                     " [--save-dir DIR] [--server-list URL]\n",
                     error.c_str());
        return 2;
    }
    GameApplication application(argc, argv);
    engine::DesktopHost host(options);
    return host.run(application);
}
