// Seeds of fuzz_item_list: every item-list and level-step text of the sample tables ("id:count;...",
// "level:value;..."), as the configuration package carries them.
//   item_list_seeds OUTDIR TABLES
#include <set>
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "fuzz/seeds/SeedFiles.h"

namespace {

constexpr std::size_t kMaxSeeds = 64;

void collect(const Json::Value& value, std::set<std::string>& texts) {
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.find(':') != std::string::npos)
            texts.insert(text);
    } else if (value.isArray() || value.isObject()) {
        for (const Json::Value& member : value)
            collect(member, texts);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, true);
    TablePacker sample;
    std::string error;
    if (!sample.readFolder(args.input, error)) {
        std::fprintf(stderr, "item_list_seeds: %s\n", error.c_str());
        return 1;
    }
    std::set<std::string> texts;
    for (const auto& [name, rows] : sample.tables())
        collect(rows, texts);
    std::vector<std::string> seeds(texts.begin(), texts.end());
    if (seeds.size() > kMaxSeeds)
        seeds.resize(kMaxSeeds);
    seeds.push_back("101:2;102:1;101:3");
    return seeds::write(args.out, seeds);
}
