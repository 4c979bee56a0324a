// Every text the game's code looks up with a Chinese fallback ("key", "中文...") is in the strings file
// of each language, so that no player reads the fallback in place of their own language; and every row
// the windows show by name (and description) has them there, so that no player reads a raw key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/I18nLocal.h"
#include "tests/support/JsonFile.h"

namespace {

namespace fs = std::filesystem;

const char* const kGameFolders[] = {"app",     "state", "model", "net",   "platform",
                                    "runtime", "ui",    "world", "views", "onboarding"};
const char* const kLanguages[] = {"en", "zh-Hant", "zh-Hans"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

mox::I18nLocal::Table readStrings(const char* language) {
    mox::I18nLocal::Table table;
    mox::I18nLocal::parseStrings(
        readFile(fs::path(FARM_SOURCE_DIR) / "content/strings" / language / "Localizable.strings"), table);
    return table;
}

// Whether the UTF-8 text holds a character of the CJK ideographs (U+4E00 to U+9FFF) or of the CJK
// and full-width punctuation (U+3000 to U+303F, U+FF00 to U+FFEF).
bool hasChinese(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xF0) != 0xE0)
            continue;
        const unsigned point = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((point >= 0x4E00 && point <= 0x9FFF) || (point >= 0x3000 && point <= 0x303F) ||
            (point >= 0xFF00 && point <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// Key and fallback pairs of a source text: two string literals joined by a comma, the second in
// Chinese and the first not (a look-up call, or a row of a table of texts).
void collectKeys(const std::string& source, const std::string& file,
                 std::map<std::string, std::string>& keys) {
    static const std::regex pair(R"re("((?:[^"\\\n]|\\.)+)"\s*,\s*"((?:[^"\\\n]|\\.)*)")re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), pair); it != std::sregex_iterator();
         ++it) {
        const std::string key = (*it)[1];
        if (hasChinese((*it)[2]) && !hasChinese(key))
            keys.emplace(key, file);
    }
}

TEST(LocalizedKeysTest, EveryKeyWithAChineseFallbackIsInTheStringsFileOfEachLanguage) {
    std::map<std::string, std::string> keys;  // key and the file that looks it up
    for (const char* folder : kGameFolders) {
        const fs::path root = fs::path(FARM_SOURCE_DIR) / folder;
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                collectKeys(readFile(entry.path()), fs::relative(entry.path(), FARM_SOURCE_DIR).string(),
                            keys);
        }
    }
    // The look-ups the purchase flow shows: what this check must find.
    for (const char* known :
         {"SHOP_BuySuccMsg", "SHOP_BuyFailedMsg", "RemindPlayerToBindFB", "notify:message:1"})
        EXPECT_TRUE(keys.count(known)) << known;

    for (const char* language : kLanguages) {
        const mox::I18nLocal::Table table = readStrings(language);
        for (const auto& [key, file] : keys)
            EXPECT_TRUE(table.count(key))
                << language << " lacks \"" << key << "\" (looked up in " << file << ")";
    }
}

// The sample tables whose rows the shop, the tips and the social and order windows show by name, and
// whether they show the row's description too (the gold packs show only a name).
struct ShownTable {
    const char* name;
    bool showsDesc;
};
const ShownTable kShownTables[] = {
    {"BuildingConfig", true},       {"ItemConfig", true},
    {"FeedAnimalConfig", true},     {"NpcConfig", true},
    {"AchievementConfig", true},    {"ExploreConfig", true},
    {"SystemActivityConfig", true}, {"MoneyToGoldConfig", false},
};

TEST(LocalizedKeysTest, EveryShownRowOfTheSampleTablesHasItsTextsInEachLanguage) {
    std::map<std::string, mox::I18nLocal::Table> strings;
    for (const char* language : kLanguages)
        strings[language] = readStrings(language);

    for (const ShownTable& shown : kShownTables) {
        const fs::path path =
            fs::path(FARM_SOURCE_DIR) / "content/tables" / (std::string(shown.name) + ".json");
        const Json::Value table = testsupport::readJsonFile(path.string());
        ASSERT_FALSE(table.isNull());
        const Json::Value& rows = table["rows"];
        ASSERT_FALSE(rows.empty()) << shown.name << " has no rows";

        for (const Json::Value& row : rows) {
            const std::string gid = std::to_string(row["gid"].asInt());
            std::vector<std::string> kinds = {"name"};
            if (shown.showsDesc)
                kinds.push_back("desc");
            for (const std::string& kind : kinds) {
                const std::string key = std::string(shown.name) + ":" + kind + ":" + gid;
                for (const char* language : kLanguages) {
                    const auto found = strings[language].find(key);
                    EXPECT_TRUE(found != strings[language].end() && !found->second.empty())
                        << shown.name << " row " << gid << " has no " << kind << " in " << language;
                }
            }
        }
    }
}

}  // namespace
