/*
 * Checks how file names are resolved, read and written, using real folders under the runtime's
 * writable path. The fixture builds two trees, a save folder in the search paths and a packaged
 * one as resource root, and tests put files in them to see which one a relative name finds. Both
 * paths end in a slash because names are joined to them directly.
 */
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class FileUtilsTest : public test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        save = writablePath() + "save/";
        packaged = writablePath() + "packaged/";
        files()->createDirectory(save + "ui");
        files()->createDirectory(packaged + "ui");
        // The root isn't in the search list, yet it is still searched, after the listed folders.
        files()->setResourceRoot(packaged);
        files()->setSearchPaths({save});
    }
    // Fetched anew at each call, so it still works after a test has destroyed the instance.
    FileUtils* files() { return FileUtils::getInstance(); }
    std::string save;
    std::string packaged;
};

TEST_F(FileUtilsTest, SaveFolderComesBeforePackagedContent) {
    ASSERT_TRUE(files()->writeFile(packaged + "ui/a.png", "packaged"));
    EXPECT_EQ(files()->fullPathForFilename("ui/a.png"), packaged + "ui/a.png");
    ASSERT_TRUE(files()->writeFile(save + "ui/a.png", "downloaded"));
    // The same name led to the packaged file a moment ago; that earlier answer must not stick.
    EXPECT_EQ(files()->fullPathForFilename("ui/a.png"), save + "ui/a.png");
    EXPECT_EQ(files()->getStringFromFile("ui/a.png"), "downloaded");
}

TEST_F(FileUtilsTest, MissingNameComesBackUnchangedAndIsFoundOnceItAppears) {
    EXPECT_EQ(files()->fullPathForFilename("var/i18/Localizable.strings"), "var/i18/Localizable.strings");
    EXPECT_FALSE(files()->isFileExist("var/i18/Localizable.strings"));
    ASSERT_TRUE(files()->createDirectory(save + "var/i18"));
    ASSERT_TRUE(files()->writeFile(save + "var/i18/Localizable.strings", "x"));
    EXPECT_TRUE(files()->isFileExist("var/i18/Localizable.strings"));
    EXPECT_EQ(files()->fullPathForFilename("var/i18/Localizable.strings"),
              save + "var/i18/Localizable.strings");
}

TEST_F(FileUtilsTest, RelativeSearchPathsLiveUnderTheResourceRoot) {
    files()->setSearchPaths({"hd", save});
    files()->createDirectory(packaged + "hd");
    files()->writeFile(packaged + "hd/b.png", "hd");
    files()->writeFile(save + "b.png", "save");
    EXPECT_EQ(files()->fullPathForFilename("b.png"), packaged + "hd/b.png");
    // The flag puts the path in front, although it is already in the list behind hd.
    files()->addSearchPath(save, true);
    EXPECT_EQ(files()->fullPathForFilename("b.png"), save + "b.png");
}

TEST_F(FileUtilsTest, WholeFileReadKeepsBinaryBytesAndFailsCleanly) {
    // The zeros would cut the data short if it were handled as a C string.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xff, 0, 'x'};
    ASSERT_TRUE(files()->writeFile(save + "blob.bin", bytes.data(), bytes.size()));
    std::vector<std::uint8_t> read = {9, 9};
    EXPECT_TRUE(files()->getFileData("blob.bin", read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(files()->getFileData("nothing.bin", read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(files()->getFileData("ui", read));  // a folder is not a file
    EXPECT_TRUE(files()->getFileData(save + "empty.bin").empty());
    ASSERT_TRUE(files()->writeFile(save + "empty.bin", ""));
    // True with no bytes: only the result tells an empty file from a missing one.
    EXPECT_TRUE(files()->getFileData("empty.bin", read));
    EXPECT_TRUE(read.empty());
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParentsAndWriteFileFailsWithoutAFolder) {
    EXPECT_TRUE(files()->createDirectory(save + "a/b/c"));
    EXPECT_TRUE(files()->isDirectoryExist(save + "a/b/c"));
    EXPECT_TRUE(files()->createDirectory(save + "a/b/c"));  // already there
    EXPECT_FALSE(files()->writeFile(save + "missing/x.txt", "x"));
    ASSERT_TRUE(files()->writeFile(save + "plain", "x"));
    EXPECT_FALSE(files()->createDirectory(save + "plain/sub"));
}

TEST_F(FileUtilsTest, WritablePathDefaultsUnderTheUsersDataFolder) {
    // A fresh instance has no writable path set on it, so files() below has to work out the
    // default from the environment.
    FileUtils::destroyInstance();
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer; from then on previous only tells whether
    // the variable was set at all, which an empty string couldn't.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", (writablePath() + "xdg").c_str(), 1);
    const std::string expected = writablePath() + "xdg/" + std::string(FileUtils::kAppFolder) + "/";
    EXPECT_EQ(files()->getWritablePath(), expected);
    EXPECT_TRUE(files()->isDirectoryExist(expected));
    if (previous) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    files()->setWritablePath(writablePath() + "custom");
    EXPECT_EQ(files()->getWritablePath(), writablePath() + "custom/");
}

}  // namespace
}  // namespace engine
