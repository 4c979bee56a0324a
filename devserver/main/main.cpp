// farm-devserver: the loopback content, game and chat servers for the demo and manual testing.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "devserver/DevServer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = devserver::DevServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "farm-devserver: " << error << "\n" << devserver::DevServerOptions::usage();
        return 2;
    }
    if (!std::filesystem::is_directory(options->contentDir)) {
        std::cerr << "farm-devserver: not a folder: " << options->contentDir << "\n";
        return 2;
    }
    // Wait for the signal synchronously: block it in every thread before the servers start theirs.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        devserver::DevServer servers(*options);
        std::cout << servers.describe() << std::flush;
        int received = 0;
        sigwait(&signals, &received);
    } catch (const std::exception& failure) {
        std::cerr << "farm-devserver: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
