/*
 * Writes typed values to the persistent key-value store, drops the in-memory instance and reads
 * them back. Access goes through defaults(), which asks for the singleton afresh, so a read after
 * restartEngine() or destroyInstance() comes from a new instance and shows what reached the file.
 * Without that step a read would see memory alone. The other tests cover fallbacks for absent
 * keys, unreadable files and values of the wrong type.
 */
#include "engine/core/UserDefault.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class UserDefaultTest : public test::HeadlessRuntime {
protected:
    // Not cached in a field, because destroying the instance in mid-test would leave a stored
    // pointer dangling.
    UserDefault* defaults() { return UserDefault::getInstance(); }
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(defaults()->getBoolForKey("Music"));
    EXPECT_TRUE(defaults()->getBoolForKey("Music", true));
    EXPECT_EQ(defaults()->getIntegerForKey("PLAYER_CURRENT_LANGUAGE"), 0);
    EXPECT_EQ(defaults()->getIntegerForKey("PLAYER_CURRENT_LANGUAGE", 3), 3);
    EXPECT_EQ(defaults()->getDoubleForKey("FIRST_ENTER_GAME"), 0);
    EXPECT_EQ(defaults()->getStringForKey("PLAYER_UUID"), "");
    EXPECT_EQ(defaults()->getStringForKey("PLAYER_UUID", "none"), "none");
}

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    defaults()->setBoolForKey("Music", true);
    defaults()->setBoolForKey("SoundEffectFX", false);
    defaults()->setIntegerForKey("PLAYER_CURRENT_LANGUAGE", -7);
    // The .125 is exact in binary, so the comparison after the restart fails if the file kept too
    // few digits.
    defaults()->setDoubleForKey("FIRST_ENTER_GAME", 1735300000.125);
    defaults()->setFloatForKey("volume", 0.3f);
    defaults()->setStringForKey("PLAYER_UUID", "uid <&> \"quoted\" 中文");
    defaults()->setStringForKey("empty", "");
    ASSERT_TRUE(defaults()->flush());

    restartEngine();

    EXPECT_TRUE(defaults()->getBoolForKey("Music"));
    EXPECT_FALSE(defaults()->getBoolForKey("SoundEffectFX", true));
    EXPECT_EQ(defaults()->getIntegerForKey("PLAYER_CURRENT_LANGUAGE"), -7);
    EXPECT_EQ(defaults()->getDoubleForKey("FIRST_ENTER_GAME"), 1735300000.125);
    EXPECT_EQ(defaults()->getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(defaults()->getStringForKey("PLAYER_UUID"), "uid <&> \"quoted\" 中文");
    EXPECT_TRUE(defaults()->hasKey("empty"));
    EXPECT_EQ(defaults()->getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaultTest, TextsKeepEveryCharacterAcrossARestart) {
    // XML parsers may trim blanks, turn "\r\n" into "\n" or object to control characters, so these
    // texts must be stored in a form that survives parsing.
    const std::string texts[] = {"  padded  ",   "line\nbreak", "cr\r\nlf", "tab\tend",
                                 "ctrl\x01\x1f", "]]>",         "&amp;"};
    // Keys appended, not "k" + text: GCC 12 at -O3 reports a false overlap in "literal" + temporary string.
    auto key = [](std::size_t i) { return std::string("k").append(std::to_string(i)); };
    for (std::size_t i = 0; i < std::size(texts); ++i)
        defaults()->setStringForKey(key(i), texts[i]);
    ASSERT_TRUE(defaults()->flush());
    restartEngine();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(defaults()->getStringForKey(key(i)), texts[i]) << i;
    }
}

TEST_F(UserDefaultTest, UnflushedChangesAreWrittenWhenTheInstanceGoes) {
    defaults()->setIntegerForKey("NotifyNewBuild", 4);
    // There is no flush() before this: destruction itself has to write the 4, which the next
    // defaults() loads.
    UserDefault::destroyInstance();
    EXPECT_EQ(defaults()->getIntegerForKey("NotifyNewBuild"), 4);
}

TEST_F(UserDefaultTest, DeletedKeyStaysDeletedAfterARestart) {
    defaults()->setStringForKey("PLAYER_SERVER_KEY", "k");
    // Puts the key on disk first, so the second flush has to remove a stored entry.
    defaults()->flush();
    defaults()->deleteValueForKey("PLAYER_SERVER_KEY");
    defaults()->flush();
    restartEngine();
    EXPECT_FALSE(defaults()->hasKey("PLAYER_SERVER_KEY"));
}

TEST_F(UserDefaultTest, CorruptFileStartsEmptyAndIsReplacedOnFlush) {
    using namespace std::string_literals;
    // The s suffix keeps the full length; as a plain C string the second text would end at its
    // leading zero byte. The first one holds a = 1 but its closing tag is cut off.
    for (const std::string& content :
         {"<userDefaultRoot><entry key=\"a\">1</entry"s, "\x00\x01garbage"s, "<other/>"s, ""s}) {
        // Must come before the write: an instance still alive would answer from memory, and its
        // destruction could overwrite the bad content.
        UserDefault::destroyInstance();
        ASSERT_TRUE(FileUtils::getInstance()->writeFile(UserDefault::getFilePath(), content));
        LogCapture capture;
        EXPECT_EQ(defaults()->getIntegerForKey("a", -1), -1) << content;
        defaults()->setIntegerForKey("a", 2);
        ASSERT_TRUE(defaults()->flush());
        UserDefault::destroyInstance();
        EXPECT_EQ(defaults()->getIntegerForKey("a"), 2);
    }
}

TEST_F(UserDefaultTest, MistypedValuesFallBackToTheDefault) {
    defaults()->setStringForKey("n", "abc");
    defaults()->setStringForKey("big", "99999999999");
    EXPECT_EQ(defaults()->getIntegerForKey("n", 5), 5);
    EXPECT_EQ(defaults()->getDoubleForKey("n", 1.5), 1.5);
    EXPECT_TRUE(defaults()->getBoolForKey("n", true));
    // A number too large for int is clamped to 2147483647, unlike "abc", which is no number and
    // gives the default.
    EXPECT_EQ(defaults()->getIntegerForKey("big"), INT_MAX);
}

}  // namespace
}  // namespace engine
