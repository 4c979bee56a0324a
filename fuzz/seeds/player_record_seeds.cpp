// Seeds of fuzz_player_record: the sample players as the content build packs them (farm-pack-player),
// read fresh (first byte 0) and merged into the kept player (1).
#include <string>
#include <vector>

#include "fuzz/seeds/SampleContent.h"
#include "model/ConfigPackage.h"

std::vector<std::string> seeds::playerRecord(const std::string& input) {
    std::vector<std::string> out;
    for (const char* name : kSamplePlayers) {
        const std::string packet = text(ConfigPackage::encode(samplePlayer(input, name)));
        out.push_back('\0' + packet);
        out.push_back('\1' + packet);
    }
    return out;
}
