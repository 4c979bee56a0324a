// Seeds of fuzz_player_record: the sample players as the content build packs them (farm-pack-player),
// read fresh (first byte 0) and merged into the kept player (1), each also placed on the farm (2, 3).
#include <string>
#include <vector>

#include "fuzz/seeds/SampleContent.h"
#include "model/ConfigPackage.h"

std::vector<std::string> seeds::playerRecord(const std::string& input) {
    std::vector<std::string> out;
    for (const char* name : kSamplePlayers) {
        const std::string packet = text(ConfigPackage::encode(samplePlayer(input, name)));
        for (char mode : {'\0', '\1', '\2', '\3'})
            out.push_back(mode + packet);
    }
    return out;
}
