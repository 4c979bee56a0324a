// Seeds of fuzz_config_package, packed from the sample tables as the content build packs them: the
// whole package and each table alone (its first rows), each entering at every step of the load
// (first byte 0 the fetched file, 1 the compressed packet, 2 the packet).
//   config_package_seeds OUTDIR TABLES
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "fuzz/seeds/SeedFiles.h"
#include "model/ConfigPackage.h"

namespace {

constexpr Json::ArrayIndex kRowsPerTable = 3;

void addEveryStep(mox::MoxASObject* root, std::vector<std::string>& seeds) {
    const std::vector<std::uint8_t> packet = ConfigPackage::encode(root);
    seeds.push_back('\0' + seeds::text(ConfigPackage::pack(root)));
    seeds.push_back('\1' + seeds::text(ConfigPackage::compress(packet)));
    seeds.push_back('\2' + seeds::text(packet));
}

}  // namespace

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, true);
    TablePacker sample;
    std::string error;
    if (!sample.readFolder(args.input, error)) {
        std::fprintf(stderr, "config_package_seeds: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> seeds;
    addEveryStep(sample.root(), seeds);
    for (const auto& [name, rows] : sample.tables()) {
        Json::Value first(Json::objectValue);
        first["rows"] = Json::Value(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < rows.size() && i < kRowsPerTable; ++i)
            first["rows"].append(rows[i]);
        TablePacker one;
        if (!one.addTable(name, first, error)) {
            std::fprintf(stderr, "config_package_seeds: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
        addEveryStep(one.root(), seeds);
    }
    return seeds::write(args.out, seeds);
}
