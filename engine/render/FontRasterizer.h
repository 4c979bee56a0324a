#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextTypes.h"

namespace engine {

// Lays out and rasterises TTF text with FreeType. Fonts are found through fontconfig: the default
// font (empty name) is DejaVu Sans, and characters it lacks come from WenQuanYi Micro Hei, so
// metrics are the same on every machine with those two packages. Works without GL.
class FontRasterizer {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    static constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

    static FontRasterizer& getInstance();

    // Size of the laid-out text (the dimensions where given).
    Size measure(const std::string& utf8, const TextDefinition& definition);
    // White pixels with the glyph coverage in alpha, as large as measure() says (whole pixels).
    Image render(const std::string& utf8, const TextDefinition& definition);

    // The font file that a name resolves to ("" = the default font); empty when none is found.
    std::string fontFileFor(const std::string& fontName);
    bool hasDefaultFonts();

private:
    struct Face;
    struct Line {
        std::vector<std::pair<char32_t, Face*>> glyphs;
        long width26_6 = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int ascent = 0;
        int lineHeight = 0;
        Size size;
    };

    FontRasterizer();
    ~FontRasterizer();
    Face* faceFor(const std::string& path, int pixelSize);
    Layout layout(const std::string& utf8, const TextDefinition& definition);
    long advanceOf(Face* face, char32_t codepoint);

    void* library_ = nullptr;
    std::map<std::string, std::string> fileByName_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);

}  // namespace engine
