/*
 * Checks the parser for text-format bitmap font descriptions. One well-formed font is read back
 * through the accessors for metrics, pages, glyphs and kerning, and a table of broken ones must be
 * refused with an error message. Each text goes to a fresh configuration, so no result depends on
 * an earlier parse.
 */
#include "engine/scene/BMFontConfiguration.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Beyond the plain fields this covers a quoted file name with a space in it, several spaces
// between fields and a line ending in \r\n. Ids 48 and 49 are the characters '0' and '1'.
constexpr const char* kFont =
    "info face=\"Digits\" size=20 bold=0\n"
    "common lineHeight=24 base=19 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"digits font.png\"\n"
    "chars count=2\n"
    "char id=48 x=0 y=0 width=10 height=14 xoffset=1 yoffset=5 xadvance=12 page=0 chnl=15\n"
    "char id=49   x=10 y=0 width=8 height=14 xoffset=0 yoffset=5 xadvance=9 page=0 chnl=15\r\n"
    "kernings count=1\n"
    "kerning first=48 second=49 amount=-2\n";

TEST(BMFontConfigurationTest, ReadsCommonPagesCharsAndKernings) {
    BMFontConfiguration font;
    std::string error;
    ASSERT_TRUE(font.parse(kFont, &error)) << error;
    EXPECT_EQ(font.getLineHeight(), 24);
    EXPECT_EQ(font.getBase(), 19);
    EXPECT_EQ(font.getPages().at(0), "digits font.png");
    ASSERT_EQ(font.glyphCount(), 2u);
    const BMFontGlyph* one = font.glyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->rect, Rect(10, 0, 8, 14));
    EXPECT_EQ(one->xAdvance, 9);
    EXPECT_EQ(font.kerning('0', '1'), -2);
    // Kerning belongs to an ordered pair: '0' before '1' is moved by -2, while the reverse order
    // has no entry and gives 0.
    EXPECT_EQ(font.kerning('1', '0'), 0);
    EXPECT_EQ(font.glyph('2'), nullptr);
}

TEST(BMFontConfigurationTest, RefusesUnusableFonts) {
    // The last three cases have one bad char value each: a negative x, an id beyond the last
    // Unicode code point (1114111), and an id with a letter among its digits.
    const char* cases[] = {
        "",
        "page id=0 file=\"a.png\"\n",                                        // no common line
        "common lineHeight=24 base=19\n",                                    // no page
        "common lineHeight=0\npage id=0 file=\"a.png\"\n",                   // no line height
        "common lineHeight=24\npage id=0 file=\"a.png\"\nchar id=48 x=0\n",  // incomplete char
        "common lineHeight=24\npage id=0 file=\"a.png\"\nchar id=48 x=-1 y=0 width=1 height=1\n",
        "common lineHeight=24\npage id=0 file=\"a.png\"\nchar id=99999999 x=0 y=0 width=1 height=1\n",
        "common lineHeight=24\npage id=0 file=\"a.png\"\nchar id=4x8 x=0 y=0 width=1 height=1\n",
    };
    for (const char* text : cases) {
        BMFontConfiguration font;
        std::string error;
        EXPECT_FALSE(font.parse(text, &error)) << text;
        // A refusal must also say why, so the message is checked along with the result.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
