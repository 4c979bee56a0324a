// What the start-up reads of the sample content: the per-language resource lists with their needed
// files, the texts of the three languages, and the packaged content of the first screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "net/KPResourceList.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"

namespace {

namespace fs = std::filesystem;

// The first path points into the source tree, the other two into the build tree, so the served and
// packaged folders must have been built before these tests run. All three end in a slash because
// relative names are appended to them directly.
const std::string kContent = std::string(FARM_SOURCE_DIR) + "/content/";
const std::string kServed = std::string(FARM_BINARY_DIR) + "/content/served/";
const std::string kPackaged = std::string(FARM_BINARY_DIR) + "/content/packaged/";
const char* const kLanguages[] = {"en", "zh-Hant", "zh-Hans"};

// Reads in binary so that the bytes compare exactly on any platform. A file that cannot be opened
// gives an empty string rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names of a list file of the content folder (needed.txt, packaged.txt), without comments.
std::vector<std::string> namesOf(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(kContent + file);
    for (std::string line; std::getline(in, line);) {
        // The empty check comes first because line[0] is read right after it.
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    }
    return names;
}

TEST(StartUpContentTest, EachLanguagesListDigestsEveryServedFileAndNamesItsNeededFiles) {
    // The copy into a std::string makes the + and the comparisons below work on text instead of on
    // pointers.
    for (const std::string language : kLanguages) {
        auto list = KPResourceList::parseFile(kServed + "md5_" + language + ".txt");
        ASSERT_TRUE(list) << language;
        std::set<std::string> expected;
        // The expected names come from the folder on disk, not from the list, so a file the list
        // forgot and a listed file that does not exist both show up as a difference.
        for (const auto& entry : fs::recursive_directory_iterator(kServed)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = fs::relative(entry.path(), kServed).generic_string();
            // For "en", a name under "zh-Hant/" or "zh-Hans/" belongs to another language and is
            // left out, while "en/..." and names without a language folder stay.
            const bool otherLanguage = [&] {
                for (const std::string other : kLanguages) {
                    if (other != language && name.starts_with(other + "/"))
                        return true;
                }
                return false;
            }();
            if (!name.starts_with("md5_") && !name.starts_with("players/") && !otherLanguage)
                expected.insert(name);
        }
        std::set<std::string> listed;
        for (const auto& [name, digest] : list->digests) {
            listed.insert(name);
            EXPECT_EQ(digest, file_md5(kServed + name)) << name;
            EXPECT_TRUE(isSafeResourceName(name)) << name;
        }
        EXPECT_EQ(listed, expected) << language;

        std::set<std::string> needed;
        for (std::string name : namesOf("needed.txt")) {
            // Six is the length of "{lang}"; for "en", a name such as "{lang}/a.png" becomes
            // "en/a.png". Only the first placeholder of a name is replaced.
            if (auto at = name.find("{lang}"); at != std::string::npos)
                name.replace(at, 6, language);
            // A needed name that has no served file for this language is not expected in its list.
            if (fs::is_regular_file(kServed + name))
                needed.insert(name);
        }
        // Both sides are compared as sets, so the order of the list's needed files does not
        // matter.
        EXPECT_EQ(std::set<std::string>(list->need.begin(), list->need.end()), needed) << language;
        EXPECT_TRUE(needed.count(language + "/var/i18/Localizable.strings")) << language;
    }
}

TEST(StartUpContentTest, TheThreeLanguagesHaveTheSameTexts) {
    // One key set per language in the order of kLanguages, so index 0 is "en", which the other two
    // are compared with.
    std::vector<std::set<std::string>> keys;
    for (const std::string language : kLanguages) {
        mox::I18nLocal::Table table;
        mox::I18nLocal::parseStrings(readFile(kServed + language + "/var/i18/Localizable.strings"), table);
        std::set<std::string> own;
        for (const auto& [key, value] : table) {
            own.insert(key);
            EXPECT_FALSE(value.empty()) << language << " " << key;
        }
        EXPECT_TRUE(own.count("SERVER_LIST_TITLE")) << language;
        EXPECT_TRUE(own.count("connectionFail")) << language;
        keys.push_back(own);
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], keys[2]);
    mox::I18nLocal::Table english;
    mox::I18nLocal::parseStrings(readFile(kServed + "en/var/i18/Localizable.strings"), english);
    // The expected text contains double quotes itself, so this also checks that the parser carries
    // quotes inside a value through to the table.
    EXPECT_EQ(english["inputHasSeparator"], "\",\" and \"|\" cannot be typed");
}

TEST(StartUpContentTest, TheFirstScreensArePackagedAsServedAndTheLoadingPicturesAreJpeg) {
    std::size_t packaged = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kPackaged)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), kPackaged).generic_string();
        // The walk starts from the packaged folder, so packaged files must match their served
        // ones, but a served file may be missing from the package.
        EXPECT_EQ(readFile(kPackaged + name), readFile(kServed + name)) << name;
        EXPECT_FALSE(name.starts_with("amf/") || name.starts_with("players/") || name.starts_with("md5_"))
            << name;
        ++packaged;
    }
    // Without a lower bound, an almost empty package would pass the loop above with next to
    // nothing compared.
    EXPECT_GT(packaged, 100u);
    for (const char* name :
         {"ui/loading/loading_bg.jpg", "ui/server/serverList.png", "ui/common/130X48_1.png",
          "en/var/i18/Localizable.strings", "var/build/image/1000.png"}) {
        EXPECT_TRUE(fs::is_regular_file(kPackaged + name)) << name;
    }
    for (const char* name : {"ui/loading/loading_bg.jpg", "ui/loading/idsc.jpg"}) {
        const std::string bytes = readFile(kServed + name);
        // Stops the test before the indexing below if the file is missing or too short.
        ASSERT_GE(bytes.size(), 3u);
        // The cast matters where char is signed: the byte 0xFF would otherwise be compared as -1
        // and never equal 255.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << name;  // a JPEG's start of image
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8) << name;
    }
}

}  // namespace
