/*
 * Checks font lookup, text measuring and rendering, and UTF-8 decoding. The fixture's tests share
 * the single FontRasterizer and are skipped when the default fonts are missing, because the
 * expected sizes belong to those fonts. Rendered text is judged by counting inked pixels in chosen
 * areas, not by comparing whole pictures. The decoding test needs no font and so stands outside
 * the fixture.
 */
#include "engine/render/FontRasterizer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

class FontRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fonts.hasDefaultFonts())
            GTEST_SKIP() << "fonts-dejavu-core / fonts-wqy-microhei missing";
    }
    FontRasterizer& fonts = FontRasterizer::getInstance();
};

TEST_F(FontRasterizerTest, DefaultFontIsDejaVuSans) {
    EXPECT_NE(fonts.fontFileFor("").find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(fonts.fontFileFor("No Such Font Family"), fonts.fontFileFor(""));
}

TEST_F(FontRasterizerTest, AFontFileThatCannotBeLoadedIsNamedInTheLog) {
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("broken.ttf");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // measure() opens it.
    std::ofstream(path) << "not a font";
    LogCapture log;
    fonts.measure("Hi", TextDefinition{path, 20, {}, {}, {}});
    EXPECT_TRUE(log.contains("font not loaded: " + path)) << ::testing::PrintToString(log.lines());
}

TEST_F(FontRasterizerTest, MetricsAreDeterministic) {
    TextDefinition def;
    def.fontSize = 20;
    Size hello = fonts.measure("Hello", def);
    // DejaVu Sans at 20 px: ascent 19 + descent 5.
    EXPECT_EQ(hello.height, 24);
    EXPECT_GT(hello.width, 40);
    EXPECT_LT(hello.width, 70);
    EXPECT_EQ(fonts.measure("Hello", def), hello);
    EXPECT_EQ(fonts.measure("", def), Size(0, 0));
}

TEST_F(FontRasterizerTest, ChineseComesFromTheCjkFont) {
    TextDefinition def;
    def.fontSize = 20;
    Size chinese = fonts.measure("你好", def);
    EXPECT_EQ(chinese.width, 40);  // full-width glyphs of WenQuanYi at 20 px
    Image image = fonts.render("你好", def);
    int covered = 0;
    // Starts at byte 3 and steps by 4 to visit only the alpha of each pixel; the comparison adds 1
    // for a pixel more than half covered.
    for (std::size_t i = 3; i < image.getData().size(); i += 4)
        covered += image.getData()[i] > 128;
    EXPECT_GT(covered, 40);
}

TEST_F(FontRasterizerTest, WrapsAtSpacesWithinTheBoxWidth) {
    TextDefinition def;
    def.fontSize = 20;
    const float oneLine = fonts.measure("one", def).height;
    // A height of 0 leaves the box open downwards. At 60 wide each word gets its own line, and the
    // measured width is that of the box, not of the longest word.
    def.dimensions = {60, 0};
    Size wrapped = fonts.measure("one two three", def);
    EXPECT_EQ(wrapped.width, 60);
    EXPECT_EQ(wrapped.height, 3 * oneLine);
    EXPECT_EQ(fonts.measure("a\nb", TextDefinition{"", 20, {}, {}, {}}).height, 2 * oneLine);
}

TEST_F(FontRasterizerTest, AlignmentPlacesInkInsideTheBox) {
    TextDefinition def;
    def.fontSize = 20;
    def.dimensions = {200, 100};
    def.hAlignment = TextHAlignment::Right;
    def.vAlignment = TextVAlignment::Bottom;
    Image image = fonts.render("X", def);
    ASSERT_EQ(image.getWidth(), 200);
    // Counts pixels with a nonzero alpha, the low byte of pixelAt(). The end column and row are
    // excluded, and rows count from the top, so bottom-aligned ink has large y.
    auto inkInColumnsFrom = [&](int x0, int x1, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                ink += (image.pixelAt(x, y) & 0xFF) > 0;
        }
        return ink;
    };
    EXPECT_GT(inkInColumnsFrom(170, 200, 70, 100), 0);
    // These two areas cover everything but the 50x40 corner at the bottom right.
    EXPECT_EQ(inkInColumnsFrom(0, 150, 0, 100), 0);
    EXPECT_EQ(inkInColumnsFrom(150, 200, 0, 60), 0);
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xE4\xBD\xA0"), std::u32string(U"a\u4F60"));
    EXPECT_EQ(decodeUtf8("\xFF"), std::u32string(U"\uFFFD"));
    // Each byte of a cut-off sequence gets its own replacement, so two bytes of an unfinished
    // three-byte character give two.
    EXPECT_EQ(decodeUtf8("\xE4\xBD"), std::u32string(U"\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace engine
