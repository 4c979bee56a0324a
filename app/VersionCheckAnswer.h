#pragma once

#include <string>
#include <string_view>

// The game server's answer to the start-up's version check, a JSON object:
//   "result" 0 (a new client is needed: "downloadUrl"), 1 (go on: "gameConfigVersion", "serverUrl"),
//   2 (maintenance: "remainMessage"), 3 (this edition stopped: "downloadUrl"), anything else a failure.
// Members of the wrong type count as missing; a result 1 without a version and an address is no
// usable answer.
struct VersionCheckAnswer {
    static constexpr int kNewClient = 0;
    static constexpr int kReady = 1;
    static constexpr int kMaintenance = 2;
    static constexpr int kChangeEdition = 3;

    bool isObject = false;  // false: not JSON, or not an object (the reason is in error)
    std::string error;
    int result = -1;  // -1 when missing or not an integer
    bool hasConfigVersion = false;
    int gameConfigVersion = 0;
    std::string serverUrl;
    std::string downloadUrl;
    std::string remainMessage;

    static VersionCheckAnswer parse(std::string_view body);
    // Result 1 with a configuration version and a socket address.
    bool isReady() const { return result == kReady && hasConfigVersion && !serverUrl.empty(); }
};
