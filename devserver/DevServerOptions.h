#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devserver {

// Command line of farm-devserver: --content DIR [--content-port N] [--game-port N] [--chat-port N]
// [--accounts FILE] [--fixed-clock SECONDS] [--fixed-device-id ID] [--fixed-account-id ID].
struct DevServerOptions {
    std::string contentDir;
    unsigned short contentPort = 0;
    unsigned short gamePort = 0;
    unsigned short chatPort = 0;
    std::string accountsFile;  // empty: accounts in memory
    // For runs that must repeat exactly (the headless demo, tests): the server clock stands at these
    // seconds, and new accounts take these ids (AccountStore::setFixedIds). Unset: the wall clock and
    // fresh ids.
    std::optional<double> fixedClock;
    std::string fixedDeviceId;
    std::string fixedAccountId;

    // Nullopt with a message in error when the arguments cannot be used.
    static std::optional<DevServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace devserver
