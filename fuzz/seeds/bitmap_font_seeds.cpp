// Seeds of fuzz_bitmap_font: bitmap fonts in the text .fnt format the art tools export (info, common,
// page, chars with offsets and advances, kerning pairs), on the fuzzer's page image "font.png", and
// the sample art's fonts.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

namespace {

// Builds fonts as plain strings: glyph makes one char line, font puts the header and page lines in
// front of the joined char and kerning lines, and bitmapFont chooses the numbers. Nothing is
// parsed or checked on the way, so the rectangles must be kept within the 64 x 64 page by hand.
std::string font(int lineHeight, int base, const std::string& chars, const std::string& kernings) {
    return "info face=\"Farm Sans\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
           "aa=1 padding=0,0,0,0 spacing=1,1\r\n"
           "common lineHeight=" +
           std::to_string(lineHeight) + " base=" + std::to_string(base) +
           " scaleW=64 scaleH=64 pages=1 packed=0\r\n"
           "page id=0 file=\"font.png\"\r\n" +
           chars + kernings;
}

// The id goes out in decimal, so 'A' becomes id=65 and 'V' id=86, the numbers the kerning lines
// refer to.
std::string glyph(int id, int x, int y, int w, int h, int xo, int yo, int advance) {
    return "char id=" + std::to_string(id) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
           " width=" + std::to_string(w) + " height=" + std::to_string(h) + " xoffset=" + std::to_string(xo) +
           " yoffset=" + std::to_string(yo) + " xadvance=" + std::to_string(advance) + " page=0 chnl=15\r\n";
}

}  // namespace

std::vector<std::string> seeds::bitmapFont(const std::string& served) {
    const std::string latin = "chars count=6\r\n" + glyph('A', 0, 0, 12, 16, 0, 2, 13) +
                              glyph('V', 12, 0, 12, 16, -1, 2, 12) + glyph('W', 24, 0, 16, 16, 0, 2, 17) +
                              glyph(' ', 0, 0, 0, 0, 0, 0, 6) + glyph('1', 40, 0, 8, 16, 1, 2, 9) +
                              glyph('2', 48, 0, 8, 16, 1, 2, 9);
    // These two sit below the first row, which is 16 high, and take ids beyond ASCII: 0x6F22 is
    // written as 28450 and 0xFC as 252.
    const std::string wide = glyph(0x6F22, 0, 16, 20, 20, 0, 0, 21) + glyph(0xFC, 20, 16, 10, 18, 0, 0, 11);
    // The last font is the edge case: its one glyph covers the single pixel at 63,63, the far
    // corner of the page, with negative offsets and no advance.
    std::vector<std::string> out = {
        font(20, 16, latin,
             "kernings count=2\r\nkerning first=65 second=86 amount=-2\r\n"
             "kerning first=86 second=65 amount=-2\r\n"),
        font(24, 20, latin + wide, ""),
        font(1, 0, glyph('x', 63, 63, 1, 1, -5, -5, 0), ""),
    };
    for (std::string& file : servedFiles(served, {".fnt"}))
        out.push_back(std::move(file));
    return out;
}
