// Seeds of fuzz_url: the game's built-in server-list address, the addresses a server list names and
// the forms the clients meet (ports, IPv6 hosts, queries, WebSocket schemes).
//   url_seeds OUTDIR
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "fuzz/seeds/SeedFiles.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, false);
    const std::vector<std::string> seeds = {
        GAMEDEFINE_URL,
        "http://127.0.0.1:8902/version?client=1.0&lang=en",
        "ws://127.0.0.1:8904/game",
        "wss://farm.example:443/socket#top",
        "https://[::1]:8443/chat",
        "HTTP://Web/help.html",
        "http://cdn/",
    };
    return seeds::write(args.out, seeds);
}
