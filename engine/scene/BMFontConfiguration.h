#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace engine {

// One glyph of a bitmap font: its rectangle on the page image (pixels, origin top-left), the offset
// of that rectangle from the pen position and line top, and the pen advance.
struct BMFontGlyph {
    Rect rect;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

// A bitmap font in the text .fnt format ("info", "common", "page", "char", "kerning" lines).
class BMFontConfiguration {
public:
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxLineHeight = 4096;

    // False (with a reason) for text that is not a usable font: no "common" line, no page, bad numbers.
    bool parse(const std::string& text, std::string* error = nullptr);
    bool parseFile(const std::string& path, std::string* error = nullptr);

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    // Page image file names, by page id; relative to the .fnt file's folder.
    const std::map<int, std::string>& getPages() const { return pages_; }
    const BMFontGlyph* glyph(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    std::map<int, std::string> pages_;
    std::unordered_map<char32_t, BMFontGlyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kernings_;
};

}  // namespace engine
