// Packs one JSON player record into the AMF packet the loopback game server answers log-in with.
// Usage: farm-pack-player <player.json> <output file>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/JsonReader.h"
#include "model/ConfigPackage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <player.json> <output file>\n", argv[0]);
        return 2;
    }
    std::string errors;
    Json::Value record;
    if (!engine::readJsonFile(argv[1], record, &errors) || !record.isObject() || !record["uuid"].isString()) {
        std::fprintf(stderr, "farm-pack-player: %s is not a player record with a uuid %s\n", argv[1],
                     errors.c_str());
        return 1;
    }
    std::vector<std::uint8_t> packet = ConfigPackage::encode(TablePacker::toNode(record));
    // The tree is written: free it before anything else can fail.
    engine::AutoreleasePool::current().drain();
    std::filesystem::path out(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(packet.data()), static_cast<std::streamsize>(packet.size()));
    if (!file) {
        std::fprintf(stderr, "farm-pack-player: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
