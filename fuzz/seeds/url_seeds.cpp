// Seeds of fuzz_url: the game's built-in server-list address, the addresses a server list names and
// the forms the clients meet (ports, IPv6 hosts, queries, WebSocket schemes).
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "platform/GameSettings.h"

std::vector<std::string> seeds::url(const std::string&) {
    const std::vector<std::string> out = {
        GAMEDEFINE_URL,
        "http://127.0.0.1:8902/version?client=1.0&lang=en",
        "ws://127.0.0.1:8904/game",
        "wss://farm.example:443/socket#top",
        "https://[::1]:8443/chat",
        "HTTP://Web/help.html",
        "http://cdn/",
    };
    return out;
}
