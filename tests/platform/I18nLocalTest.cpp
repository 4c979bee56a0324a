/*
 * Covers the strings-file parser on its own, then the language look-up built on it. The parser
 * cases hand text straight to parseStrings and compare whole tables. The look-up cases write a
 * strings file, call getLocalizedString and watch when the file is read. The loaded table sits in
 * one shared instance, so a stored language counts only if it is set before that instance starts,
 * and a changed file shows up only after Destory.
 */
#include "platform/I18nLocal.h"

#include <gtest/gtest.h>

#include "engine/core/UserDefault.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"

namespace {

using Table = mox::I18nLocal::Table;

Table parse(std::string_view data) {
    Table table;
    mox::I18nLocal::parseStrings(data, table);
    return table;
}

TEST(StringsFileTest, LineGrammar) {
    struct Case {
        const char* name;
        std::string data;
        Table table;
    };
    // Keys and values are cut by position around the first =, not by matching quotes. The key
    // loses its first and last character; the value loses its first character and its last two. In
    // the blanks case the characters next to = are spaces, so a quote survives on each side: a"
    // and "1.
    const Case cases[] = {
        {"quoted pair", "\"SYS_ISINREMAIN\"=\"系统维护\";", {{"SYS_ISINREMAIN", "系统维护"}}},
        {"lf lines", "\"a\"=\"1\";\n\"b\"=\"2\";\n", {{"a", "1"}, {"b", "2"}}},
        {"crlf lines", "\"a\"=\"1\";\r\n\"b\"=\"2\";\r\n", {{"a", "1"}, {"b", "2"}}},
        {"last line without end", "\"a\"=\"1\";\n\"b\"=\"2\";", {{"a", "1"}, {"b", "2"}}},
        {"empty value", "\"a\"=\"\";", {{"a", ""}}},
        {"value keeps backslash-n", "\"a\"=\"x\\ny\";", {{"a", "x\\ny"}}},
        {"cut at the first =", "\"a\"=\"b=c\";", {{"a", "b=c"}}},
        {"repeated key replaces", "\"a\"=\"1\";\n\"a\"=\"2\";", {{"a", "2"}}},
        {"lines without = are ignored", "// comment\n\n\"a\"=\"1\";\n", {{"a", "1"}}},
        {"too short pieces are ignored", "=\n\"a\"=;\nx=\"1\";\n\"=\"\";", {}},
        {"blanks shift the cuts", "\"a\" = \"1\";", {{"a\"", "\"1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.data), c.table) << c.name;
}

class I18nLocalTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameData::getInstance()->initGameInfo();
    }
    void TearDown() override {
        // Drops the shared instance, so the next test loads its own file instead of finding this
        // table.
        mox::I18nLocal::Destory();
        ShellFixture::TearDown();
    }
};

TEST_F(I18nLocalTest, LooksUpTheLanguageFileWithLineBreaks) {
    writeResource("en/var/i18/Localizable.strings",
                  "\"YourAccountID\"=\"Your id:\";\r\n\"two\"=\"a\\nb\\nc\";\r\n\"empty\"=\"\";\r\n");
    EXPECT_EQ(getLocalizedString("YourAccountID", "fallback"), "Your id:");
    // The parser keeps backslash and n as two characters; the real line breaks appear only on the
    // look-up path.
    EXPECT_EQ(getLocalizedString("two", ""), "a\nb\nc");
    // An empty value counts as missing, so the fallback wins.
    EXPECT_EQ(getLocalizedString("empty", "fallback"), "fallback");
    EXPECT_EQ(getLocalizedString("missing", "系统维护"), "系统维护");
    EXPECT_EQ(mox::I18nLocal::getCurLanguage(), 3);  // "_Language" unset
}

TEST_F(I18nLocalTest, WithoutAFileEveryLookUpRetriesTheLoad) {
    EXPECT_EQ(mox::I18nLocal::instance()->getLocalStringByKey("a"), "");
    EXPECT_EQ(getLocalizedString("a", "fb"), "fb");
    EXPECT_FALSE(mox::I18nLocal::instance()->isLoaded());
    writeResource("en/var/i18/Localizable.strings", "\"a\"=\"found\";");
    EXPECT_EQ(getLocalizedString("a", "fb"), "found");
    EXPECT_TRUE(mox::I18nLocal::instance()->isLoaded());
}

TEST_F(I18nLocalTest, TheSaveFolderCopyComesFirstAndDestroyReloads) {
    writeResource("en/var/i18/Localizable.strings", "\"a\"=\"packaged\";");
    EXPECT_EQ(getLocalizedString("a", ""), "packaged");
    const std::string fetched = "\"a\"=\"fetched\";";
    ASSERT_TRUE(velqourn_SaveFile("en/var/i18/Localizable.strings", fetched.data(), fetched.size()));
    EXPECT_EQ(getLocalizedString("a", ""), "packaged");  // loaded once
    mox::I18nLocal::Destory();
    // Without an instance the language reads as 0, not as the default 3.
    EXPECT_EQ(mox::I18nLocal::getCurLanguage(), 0);
    EXPECT_EQ(getLocalizedString("a", ""), "fetched");
}

TEST_F(I18nLocalTest, StoredLanguageNumberIsRead) {
    engine::UserDefault::getInstance()->setIntegerForKey("_Language", 2);
    mox::I18nLocal::instance();
    EXPECT_EQ(mox::I18nLocal::getCurLanguage(), 2);
    mox::I18nLocal::setCurLanguage(4);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("_Language"), 4);
    EXPECT_EQ(mox::I18nLocal::getCurLanguage(), 2);  // until the next initialisation
    // An unsupported number is ignored: the stored 4 stays.
    mox::I18nLocal::setCurLanguage(9);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("_Language"), 4);
}

}  // namespace
