// Seeds of fuzz_player_record: the sample players as the content build packs them (farm-pack-player),
// read fresh (first byte 0) and merged into the kept player (1).
//   player_record_seeds OUTDIR PLAYERS
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "fuzz/seeds/SeedFiles.h"
#include "model/ConfigPackage.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, true);
    std::vector<std::string> seeds;
    for (const char* name : {"new", "rich"}) {
        Json::Value record;
        std::string error;
        if (!TablePacker::parseJson(seeds::contentFile(args.input + "/" + name + ".json"), record, error)) {
            std::fprintf(stderr, "player_record_seeds: %s: %s\n", name, error.c_str());
            return 1;
        }
        const std::string packet = seeds::text(ConfigPackage::encode(TablePacker::toNode(record)));
        seeds.push_back('\0' + packet);
        seeds.push_back('\1' + packet);
    }
    return seeds::write(args.out, seeds);
}
