// Seeds of fuzz_download_center: the input is read field by field from both ends (names, bodies and
// folder states from the front, choices from the back), so fixed byte patterns already stand for
// whole set-ups: every name safe and listed, clashing names, every fault in turn.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::downloadCenter(const std::string&) {
    std::vector<std::string> out = {std::string(96, '\0'), std::string(96, '\xff'), std::string(160, '\x01')};
    std::mt19937 draw(20261228);
    for (std::size_t length : {48u, 128u, 256u, 512u}) {
        std::string bytes(length, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(draw() & 0xff);
        out.push_back(bytes);
    }
    return out;
}
