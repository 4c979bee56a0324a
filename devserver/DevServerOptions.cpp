#include "devserver/DevServerOptions.h"

#include <charconv>

namespace devserver {

namespace {

bool readPort(const std::string& text, unsigned short& port) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

}  // namespace

const char* DevServerOptions::usage() {
    return "usage: farm-devserver --content DIR [--content-port N] [--game-port N] [--chat-port N]"
           " [--accounts FILE]\n"
           "  ports default to 0 (any free port); the chosen ports are printed\n"
           "  --accounts keeps the accounts the game creates in FILE (JSON), for the next run\n";
}

std::optional<DevServerOptions> DevServerOptions::parse(const std::vector<std::string>& args,
                                                        std::string& error) {
    DevServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        unsigned short* port = option == "--content-port" ? &options.contentPort
                               : option == "--game-port"  ? &options.gamePort
                               : option == "--chat-port"  ? &options.chatPort
                                                          : nullptr;
        if (option == "--content") {
            options.contentDir = value;
        } else if (option == "--accounts") {
            options.accountsFile = value;
        } else if (!port) {
            error = "unknown option " + option;
            return std::nullopt;
        } else if (!readPort(value, *port)) {
            error = "bad port " + value;
            return std::nullopt;
        }
    }
    if (options.contentDir.empty()) {
        error = "--content DIR is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace devserver
