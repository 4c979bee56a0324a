// The farm executable: the desktop host running the application delegate.
#include <cstdio>

#include "app/main/DemoApplication.h"
#include "engine/host/DesktopHost.h"

int main(int argc, char** argv) {
    engine::HostOptions options;
    std::string error;
    if (!engine::HostOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "farm: %s\nusage: farm [--headless] [--frames N] [--screenshot FILE] [--size WxH]\n",
                     error.c_str());
        return 2;
    }
    farm::DemoApplication application;
    engine::DesktopHost host(options);
    return host.run(application);
}
