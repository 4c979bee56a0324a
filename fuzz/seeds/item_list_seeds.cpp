// Seeds of fuzz_item_list: every item-list and level-step text of the sample tables ("id:count;...",
// "level:value;..."), as the configuration package carries them.
#include <set>
#include <string>
#include <vector>

#include "fuzz/seeds/SampleContent.h"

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

std::vector<std::string> seeds::itemList(const std::string& input) {
    const TablePacker sample = sampleTables(input);
    std::set<std::string> texts;
    for (const auto& [name, rows] : sample.tables())
        collect(rows, texts);
    std::vector<std::string> out(texts.begin(), texts.end());
    if (out.size() > kMaxSeeds)
        out.resize(kMaxSeeds);
    out.push_back("101:2;102:1;101:3");
    return out;
}
