// The farm executable: the desktop host running the game's application delegate.
#include <cstdio>
#include <cstring>

#include "app/GameApplication.h"
#include "engine/host/DesktopHost.h"
#include "platform/GameSettings.h"

namespace {

const char* const kUsage =
    "usage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--save-dir DIR]"
    " [--server-list URL]\n"
    "  --headless          draw offscreen, without a window\n"
    "  --frames N          stop after N frames; without it the game runs until stopped (Ctrl+C when\n"
    "                      headless), with --headless too\n"
    "  --screenshot FILE   write the last frame to FILE (PNG, or JPEG for .jpg)\n"
    "  --size WxH          the window or offscreen size (default 960x640)\n"
    "  --save-dir DIR      the folder of the player's saved data\n"
    "  --server-list URL   the server list to start from\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    engine::HostOptions options;
    std::string error;
    if (!engine::HostOptions::parse(argc, argv, options, error,
                                    {GameSettings::kSaveDirOption, GameSettings::kServerListOption})) {
        std::fprintf(stderr, "farm: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    GameApplication application(argc, argv);
    engine::DesktopHost host(options);
    return host.run(application);
}
