/*
 * Covers the small helpers for texts, digests, files and time. Those that only compute are tested
 * on their own, while those that touch files, the device id or the clock run in the shell fixture,
 * where folders, Java answers and the wall clock are set by the test. Failure is reported through
 * the result, as an empty text, a null pointer or false, and many cases here fix which inputs
 * count as failure.
 */
#include "platform/HelperFunctions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "platform/GameSettings.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"

namespace {

class HelperFunctionsTest : public ShellFixture {
protected:
    void SetUp() override {
        // The shell has to be up before the game data is initialised.
        ShellFixture::SetUp();
        GameData::getInstance()->initGameInfo();
    }
};

// Hours appear from 3600 s on, or earlier when forced, and do not roll over into days: 90061 s is
// 25 x 3600 + 61, hence 25:01:01. A negative time counts as 0.
TEST(HelperTextTest, RemainingTimeTexts) {
    struct Case {
        long seconds;
        bool forceHours;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "00:00"},       {59, false, "00:59"},   {60, false, "01:00"},       {3599, false, "59:59"},
        {3600, false, "01:00:00"}, {61, true, "00:01:01"}, {90061, false, "25:01:01"}, {-5, false, "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stringFromTimeR(c.seconds, c.forceHours), c.text) << c.seconds;
    }
}

// A space becomes a plus sign, and the tilde is encoded too. The input is handled byte by byte,
// and its length comes from the string, so a zero byte in the middle does not end it.
TEST(HelperTextTest, UrlEncodingKeepsOnlyUnreservedBytes) {
    struct Case {
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xE4", "%E4"},
        {"Az09-._", "Az09-._"},
        {"~/?=%", "%7E%2F%3F%3D%25"},
        {std::string("x\0y", 3), "x%00y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(urlencode(c.in), c.out);
}

// There is one piece more than there are separators, so an empty text gives one empty piece. A
// separator counts only as a whole: the single bar at the end of "a||b|" stays in its piece. An
// empty separator leaves the text uncut.
TEST(HelperTextTest, SplitKeepsEveryPiece) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", ",", {""}},
        {"a,", ",", {"a", ""}},
        {",,", ",", {"", "", ""}},
        {"1:2;3:4", ";", {"1:2", "3:4"}},
        {"a||b|", "||", {"a", "b|"}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velquorn_split(c.text, c.separator), c.pieces) << c.text;
}

// The first two results are held together, so the helper may not reuse one shared buffer. Draining
// the pool ends the life of these texts, and it comes last because none may be used after it.
TEST(HelperTextTest, NumberTextsLiveUntilTheFrameEnds) {
    const char* text = converIntToString(-42);
    const char* big = converIntToString(2147483647);
    EXPECT_STREQ(text, "-42");
    EXPECT_STREQ(big, "2147483647");
    EXPECT_STREQ(converDoubleToString(1.5), "1.500000");
    EXPECT_STREQ(converFloatToString(0.25f), "0.250000");
    engine::AutoreleasePool::current().drain();
}

TEST(HelperTextTest, SmallTextHelpers) {
    std::string text = "abz-AZ\xE4";
    stringToUpper(text);
    // Only ASCII letters change; the byte above 127 stays as it is.
    EXPECT_EQ(text, "ABZ-AZ\xE4");
    EXPECT_TRUE(isasciiString("plain text 123"));
    EXPECT_FALSE(isasciiString("\xE5\x86\x9C"));
    EXPECT_TRUE(isAbsolutePath("/abs"));
    // A path that starts with the packaged assets folder counts as absolute even though it has no
    // leading slash.
    EXPECT_TRUE(isAbsolutePath("assets/ui.png"));
    EXPECT_FALSE(isAbsolutePath("ui/home.plist"));
}

// A pixel starts at (y x width + x) x 4: (1, 0) is offset 4, red 5 and alpha 8, and (1, 1) is
// offset 12, red 13. Column 2 lies outside a width of 2, and it gives zero just as a missing image
// does.
TEST(HelperTextTest, PixelLookupStaysInsideTheImage) {
    const std::uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // 2 x 2
    PixelColor c = getTouchAreaPixelRGBA(0.6f, 0.4f, 2, 2, rgba, true);                   // rounds to (1, 0)
    EXPECT_EQ(c.r, 5);
    EXPECT_EQ(c.a, 8);
    EXPECT_EQ(getTouchAreaPixelRGB(1, 1, 2, 2, rgba, true).r, 13);
    EXPECT_EQ(getTouchAreaPixelRGBA(2, 0, 2, 2, rgba, true).r, 0);
    EXPECT_EQ(getTouchAreaPixelRGBA(0, 0, 2, 2, nullptr, true).r, 0);
}

// Empty or null input gives an empty text, not the digest that MD5 defines for zero bytes. Null
// with a length of 3 must be refused before a byte is read.
TEST(HelperDigestTest, Md5OfTextsAndBytes) {
    EXPECT_EQ(stringFromMD5(""), "");
    EXPECT_EQ(stringFromMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(stringFromMD5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(stringFromMD5(nullptr, 3), "");
    EXPECT_EQ(stringFromMD5("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(HelperFunctionsTest, Md5OfAFile) {
    std::string path = writablePath() + "digest.bin";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is read.
    std::ofstream(path, std::ios::binary) << "abc";
    EXPECT_EQ(file_md5(path), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(file_md5(writablePath() + "missing"), "");
    // No digest, at once, for what is not a regular file of a size the game downloads: a pipe without
    // a writer would block the read for good, and a file of 1 GB is judged by its listed size.
    const std::string pipe = writablePath() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string huge = writablePath() + "huge.bin";
    std::ofstream(huge, std::ios::binary).close();
    // Raises the listed size without writing a gigabyte of data.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    for (const std::string& path : {pipe, huge, writablePath(), std::string("/dev/zero")})
        EXPECT_EQ(file_md5(path), "") << path;
}

TEST_F(HelperFunctionsTest, DeviceIdIsTheDigestOfMacAndBundle) {
    java_.setAnswer(101, "a4:5e:60:c1:22:33");
    EXPECT_EQ(uniqueDeviceIdentifier(), stringFromMD5(std::string("a4:5e:60:c1:22:33") + GAME_BUNDLE));
    // Android gives this same address in place of the real one, so it cannot tell devices apart
    // and yields no id.
    java_.setAnswer(101, "02:00:00:00:00:00");
    EXPECT_EQ(uniqueDeviceIdentifier(), "");
}

TEST_F(HelperFunctionsTest, SavedFilesReadBackUnderTheSaveFolder) {
    // The length is passed because the text begins with a zero byte. Zero and high bytes must
    // survive the trip unchanged.
    const std::string bytes("\x00\x01record\xFF", 9);
    ASSERT_TRUE(velqourn_SaveFile("var/deep/one.bin", bytes.data(), bytes.size()));
    EXPECT_TRUE(std::filesystem::exists(savePath() + "/var/deep/one.bin"));
    std::size_t length = 99;
    auto data = velquorn_ReadFile("var/deep/one.bin", length);
    // The folders var and deep did not have to be made beforehand; saving creates them.
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), length), bytes);

    // A shorter text over a longer one: the length of 1 afterwards shows that no old bytes remain,
    // and the temporary file must be gone too.
    ASSERT_TRUE(velqourn_SaveFile("var/deep/one.bin", "x", 1));  // replaces
    data = velquorn_ReadFile("var/deep/one.bin", length);
    EXPECT_EQ(length, 1u);
    EXPECT_FALSE(std::filesystem::exists(savePath() + "/var/deep/one.bin.partial"));

    data = velquorn_ReadFile("missing.bin", length);
    EXPECT_FALSE(data);
    // A failed read also resets the length, so a value from an earlier read cannot be mistaken for
    // this one.
    EXPECT_EQ(length, 0u);
}

TEST_F(HelperFunctionsTest, SaveFailsWhenADirectoryCannotBeMade) {
    ASSERT_TRUE(velqourn_SaveFile("blocker", "x", 1));  // a file where a folder is wanted
    EXPECT_FALSE(createDirForFile("blocker/inner/file.bin"));
    EXPECT_FALSE(velqourn_SaveFile("blocker/inner/file.bin", "y", 1));
}

TEST_F(HelperFunctionsTest, PackagedFilesCopyOut) {
    writeResource("var/readme.txt", "packaged");
    // The relative path is kept below the target folder, which is why the ordinary read finds the
    // copy under the same name.
    ASSERT_TRUE(copyDataFromApkToSdCard("var/readme.txt", savePath()));
    std::size_t length = 0;
    auto data = velquorn_ReadFile("var/readme.txt", length);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), length), "packaged");
    EXPECT_FALSE(copyDataFromApkToSdCard(nullptr, savePath()));
    EXPECT_FALSE(copyDataFromApkToSdCard("missing.txt", savePath()));
    writeResource("empty.txt", "");
    // An empty packaged file counts as a failed copy, the same as a missing one.
    EXPECT_FALSE(copyDataFromApkToSdCard("empty.txt", savePath()));
}

// The clock's advance of 2.5 shows up as 2.5 in the result, so both use one unit with no scaling
// between them.
TEST_F(HelperFunctionsTest, WallClockFollowsTheSeam) {
    EXPECT_DOUBLE_EQ(millisecondNow(), kWallStart);
    advanceWallClock(2.5);
    EXPECT_DOUBLE_EQ(millisecondNow(), kWallStart + 2.5);
}

}  // namespace
