// Every text the game's code looks up with a Chinese fallback ("key", "中文...") is in the strings file
// of each language, so that no player reads the fallback in place of their own language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "platform/I18nLocal.h"

namespace {

namespace fs = std::filesystem;

const char* const kGameFolders[] = {"app",     "state", "model", "net",   "platform",
                                    "runtime", "ui",    "world", "views", "onboarding"};
const char* const kLanguages[] = {"en", "zh-Hant", "zh-Hans"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
        mox::I18nLocal::Table table;
        mox::I18nLocal::parseStrings(
            readFile(fs::path(FARM_SOURCE_DIR) / "content/strings" / language / "Localizable.strings"),
            table);
        for (const auto& [key, file] : keys)
            EXPECT_TRUE(table.count(key))
                << language << " lacks \"" << key << "\" (looked up in " << file << ")";
    }
}

}  // namespace
