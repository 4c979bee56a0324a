// Seeds of fuzz_player_record: the sample players as the content build packs them (farm-pack-player),
// read fresh (first byte 0) and merged into the kept player (1).
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "fuzz/seeds/SeedFiles.h"
#include "model/ConfigPackage.h"

std::vector<std::string> seeds::playerRecord(const std::string& input) {
    std::vector<std::string> out;
    for (const char* name : {"new", "rich"}) {
        Json::Value record;
        std::string error;
        if (!TablePacker::parseJson(seeds::contentFile(input + "/" + name + ".json"), record, error)) {
            seeds::fail(std::string(name) + ": " + error);
        }
        const std::string packet = seeds::text(ConfigPackage::encode(TablePacker::toNode(record)));
        out.push_back('\0' + packet);
        out.push_back('\1' + packet);
    }
    return out;
}
