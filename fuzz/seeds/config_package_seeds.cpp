// Seeds of fuzz_config_package, packed from the sample tables as the content build packs them: the
// whole package and each table alone (its first rows), each entering at every step of the load
// (first byte 0 the fetched file, 1 the compressed packet, 2 the packet).
#include <string>
#include <vector>

#include "fuzz/seeds/SampleContent.h"
#include "model/ConfigPackage.h"

namespace {

constexpr Json::ArrayIndex kRowsPerTable = 3;

void addEveryStep(mox::MoxASObject* root, std::vector<std::string>& out) {
    const std::vector<std::uint8_t> packet = ConfigPackage::encode(root);
    out.push_back('\0' + seeds::text(ConfigPackage::pack(root)));
    out.push_back('\1' + seeds::text(ConfigPackage::compress(packet)));
    out.push_back('\2' + seeds::text(packet));
}

}  // namespace

std::vector<std::string> seeds::configPackage(const std::string& input) {
    const TablePacker sample = sampleTables(input);
    std::string error;
    std::vector<std::string> out;
    addEveryStep(sample.root(), out);
    for (const auto& [name, rows] : sample.tables()) {
        Json::Value first(Json::objectValue);
        first["rows"] = Json::Value(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < rows.size() && i < kRowsPerTable; ++i)
            first["rows"].append(rows[i]);
        TablePacker one;
        if (!one.addTable(name, first, error)) {
            seeds::fail(std::string(name) + ": " + error);
        }
        addEveryStep(one.root(), out);
    }
    return out;
}
