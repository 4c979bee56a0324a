/*
 * Turns the argument list into a filled DevServerOptions, or into an error message and no options.
 * The parser walks the list as pairs of option and value, gives each value to the reader for its
 * kind and stops at the first one it cannot use. What must hold for the whole line, the required
 * content directory, is checked after the loop, so the options may come in any order. When an
 * option is repeated, its last value stays.
 */
#include "devserver/DevServerOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace devserver {

namespace {

bool readPort(const std::string& text, unsigned short& port) {
    // Read into a wider type than the port's, so that 65536 is refused instead of wrapping to 0.
    // Reading as unsigned also refuses a minus sign, and the end check refuses trailing text such
    // as "80x".
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

// Whole or decimal seconds since 1970, not negative.
bool readSeconds(const std::string& text, double& seconds) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The finite check is needed because from_chars also reads "inf" and "nan" as valid doubles.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) && seconds >= 0;
}

// An id goes into records and the accounts file as text: printable, without separators or quotes.
bool usableId(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

}  // namespace

const char* DevServerOptions::usage() {
    return "usage: farm-devserver --content DIR [--content-port N] [--game-port N] [--chat-port N]"
           " [--accounts FILE] [--fixed-clock SECONDS] [--fixed-device-id ID] [--fixed-account-id ID]\n"
           "  ports default to 0 (any free port); the chosen ports are printed\n"
           "  --accounts keeps the accounts the game creates in FILE (JSON), for the next run\n"
           "  --fixed-clock stands the server clock at SECONDS since 1970; --fixed-device-id and\n"
           "  --fixed-account-id give new accounts these ids (letters, digits, - and _), so that runs "
           "repeat\n";
}

std::optional<DevServerOptions> DevServerOptions::parse(const std::vector<std::string>& args,
                                                        std::string& error) {
    DevServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Each option takes a value, so a last word without one fails here, before its name is
        // even looked at.
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        // Null for an option that is not a port. The chain below relies on this: once the other
        // names are ruled out, null can only mean an unknown option.
        unsigned short* port = option == "--content-port" ? &options.contentPort
                               : option == "--game-port"  ? &options.gamePort
                               : option == "--chat-port"  ? &options.chatPort
                                                          : nullptr;
        if (option == "--content") {
            options.contentDir = value;
        } else if (option == "--accounts") {
            options.accountsFile = value;
        } else if (option == "--fixed-clock") {
            double seconds = 0;
            if (!readSeconds(value, seconds)) {
                error = "bad clock " + value;
                return std::nullopt;
            }
            options.fixedClock = seconds;
        } else if (option == "--fixed-device-id" || option == "--fixed-account-id") {
            if (!usableId(value)) {
                error = "bad id " + value;
                return std::nullopt;
            }
            (option == "--fixed-device-id" ? options.fixedDeviceId : options.fixedAccountId) = value;
        } else if (!port) {
            error = "unknown option " + option;
            return std::nullopt;
        } else if (!readPort(value, *port)) {
            error = "bad port " + value;
            return std::nullopt;
        }
    }
    // Catches both a missing --content and one given with an empty value.
    if (options.contentDir.empty()) {
        error = "--content DIR is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace devserver
