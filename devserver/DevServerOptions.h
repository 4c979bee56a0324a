#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devserver {

// Command line of farm-devserver: --content DIR [--content-port N] [--game-port N] [--chat-port N]
// [--accounts FILE].
struct DevServerOptions {
    std::string contentDir;
    unsigned short contentPort = 0;
    unsigned short gamePort = 0;
    unsigned short chatPort = 0;
    std::string accountsFile;  // empty: accounts in memory

    // Nullopt with a message in error when the arguments cannot be used.
    static std::optional<DevServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace devserver
