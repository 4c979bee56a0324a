/*
 * Lays out UTF-8 text in wrapped lines and draws it as white pixels whose alpha holds the glyph
 * shapes. layout() does the shared work: it finds the font file, opens a face at the pixel size,
 * borrows glyphs from a CJK family where the main font has none, and breaks the lines. measure()
 * returns the resulting size, while render() draws the lines. Files by font name, faces and glyph
 * advances are cached without a lock, so calls must not overlap on different threads. Widths stay
 * in FreeType's 26.6 fixed point, 64 units to a pixel, until they are rounded up.
 */
#include "engine/render/FontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Guards against absurd font sizes from game data: nothing on a 960x640 screen needs more.
constexpr int kMaxPixelSize = 512;
constexpr int kMinPixelSize = 1;
// Text pictures larger than this are not drawn (their metrics still hold).
constexpr int kMaxTextureSide = 4096;

// Characters next to which layout() may break a line without a space: ideographs, kana, Hangul and
// full-width forms.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// The file of an installed family; empty when fontconfig would substitute another family (so an
// unknown name falls back to our default font rather than to whatever this machine prefers).
std::string matchFamily(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return {};
    // Fontconfig needs both substitutions before FcFontMatch, which then returns the nearest font
    // it has rather than nothing. That is why the family of the result is compared below.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        bool sameFamily = false;
        FcChar8* name = nullptr;
        // A font can list several family names, for instance one per language, so they are tried
        // until one matches.
        for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            sameFamily = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        }
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The path belongs to the match and must be copied before the match is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

// One font file opened at one pixel size. Ascent and descent are whole pixels, both positive for a
// usual font; advances are in 26.6 units.
struct FontRasterizer::Face {
    FT_Face face = nullptr;
    int ascent = 0;
    int descent = 0;
    std::unordered_map<char32_t, long> advances;
    ~Face() {
        if (face)
            FT_Done_Face(face);
    }
    // Index 0 is the font's mark for a missing glyph.
    bool hasGlyph(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
};

// A malformed sequence gives U+FFFD and moves on by one byte, so the loop cannot stall and picks
// up again at the next valid character. For E2 82 AC the first byte gives 2, the second makes it
// 0x82 and the third 0x20AC, the euro sign.
std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off at the end of the text is not
            // read past it.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

FontRasterizer& FontRasterizer::getInstance() {
    // Never destroyed: labels released during static destruction may still measure.
    static FontRasterizer* instance = new FontRasterizer();
    return *instance;
}

FontRasterizer::FontRasterizer() {
    FT_Library library = nullptr;
    // If FreeType does not start, library_ stays null, faceFor() returns null and layouts have no
    // lines.
    if (FT_Init_FreeType(&library) == 0)
        library_ = library;
    FcInit();
}

FontRasterizer::~FontRasterizer() {
    // The faces must go before the library: FT_Done_FreeType would free them too, and their
    // destructors would then use dead handles.
    faces_.clear();
    if (library_)
        FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::string FontRasterizer::fontFileFor(const std::string& fontName) {
    auto it = fileByName_.find(fontName);
    if (it != fileByName_.end())
        return it->second;
    std::string file;
    if (!fontName.empty()) {
        // A font file of the game's content, else a family known to fontconfig.
        const std::string path = TextureCache::getInstance().fullPathFor(fontName);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            file = path;
        } else if (std::filesystem::is_regular_file(fontName, ec)) {
            file = fontName;
        } else {
            file = matchFamily(fontName);
        }
    }
    // The default family asks fontconfig directly instead of calling this method again, which ends
    // the recursion.
    if (file.empty())
        file = fontName == kDefaultFamily ? matchFamily(kDefaultFamily) : fontFileFor(kDefaultFamily);
    // An empty result is stored as well, so a missing font is searched for only once.
    fileByName_[fontName] = file;
    return file;
}

bool FontRasterizer::hasDefaultFonts() {
    return !fontFileFor("").empty() && !matchFamily(kCjkFamily).empty() && library_;
}

// The returned pointer stays valid while the rasterizer lives: faces are held by unique_ptr and
// are not evicted. Layout lines rely on this, as they store the face of each glyph.
FontRasterizer::Face* FontRasterizer::faceFor(const std::string& path, int pixelSize) {
    if (!library_ || path.empty())
        return nullptr;
    auto key = std::make_pair(path, pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second.get();
    auto face = std::make_unique<Face>();
    if (const FT_Error error = FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face->face)) {
        // Logged once: the refusal is kept for the file and size.
        log("font not loaded: %s (FreeType error %d); its texts are not drawn", path.c_str(), error);
        face->face = nullptr;
        faces_.emplace(key, nullptr);
        return nullptr;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize));
    // The metrics are in 1/64 pixel and the descender is negative below the baseline. An ascender
    // of 1000 and a descender of -250 give 16 and 4, so lines are 20 pixels apart.
    face->ascent = static_cast<int>(std::ceil(face->face->size->metrics.ascender / 64.0));
    face->descent = static_cast<int>(std::ceil(-face->face->size->metrics.descender / 64.0));
    Face* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw;
}

long FontRasterizer::advanceOf(Face* face, char32_t codepoint) {
    auto it = face->advances.find(codepoint);
    if (it != face->advances.end())
        return it->second;
    long advance = 0;
    if (FT_Load_Char(face->face, codepoint, FT_LOAD_DEFAULT) == 0)
        advance = face->face->glyph->advance.x;
    // A character that fails to load is stored with advance 0 and takes no room.
    face->advances.emplace(codepoint, advance);
    return advance;
}

FontRasterizer::Layout FontRasterizer::layout(const std::string& utf8, const TextDefinition& definition) {
    Layout result;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(definition.fontSize)), kMinPixelSize, kMaxPixelSize);
    Face* primary = faceFor(fontFileFor(definition.fontName), pixelSize);
    Face* fallback = faceFor(matchFamily(kCjkFamily), pixelSize);
    if (!primary)
        primary = fallback;
    // With no usable font the text keeps the requested dimensions but has no lines.
    if (!primary) {
        result.size = definition.dimensions;
        return result;
    }
    result.ascent = primary->ascent;
    result.lineHeight = primary->ascent + primary->descent;

    // A width of 100 pixels becomes 6400 units; 0 turns wrapping off.
    const long maxWidth = definition.dimensions.width > 0 ? std::lround(definition.dimensions.width * 64) : 0;
    const std::u32string text = decodeUtf8(utf8);
    result.lines.emplace_back();
    for (char32_t c : text) {
        if (c == '\n') {
            result.lines.emplace_back();
            continue;
        }
        if (c == '\r')
            continue;
        Face* face = primary;
        // The fallback is used only if it has the glyph; otherwise the main font shows its
        // missing-glyph mark.
        if (!primary->hasGlyph(c) && fallback && fallback->hasGlyph(c))
            face = fallback;
        const long advance = advanceOf(face, c);
        Line* line = &result.lines.back();
        // A space never starts a wrap, since trailing spaces are not counted. An empty line takes
        // its first character even if it is too wide, so a very narrow box still makes progress.
        if (maxWidth > 0 && line->width26_6 + advance > maxWidth && !line->glyphs.empty() && c != ' ') {
            // Break at the last space of the line unless this character may start a line by itself.
            std::size_t breakAt = line->glyphs.size();
            if (!isCjk(c)) {
                // With "ab c" on the line and "d" overflowing, the search stops at index 2 and
                // breakAt is 3: "ab " stays and "c" moves down, to be followed by "d". If nothing
                // is found, the word is cut before the new character.
                for (std::size_t i = line->glyphs.size(); i-- > 0;) {
                    if (line->glyphs[i].first == ' ') {
                        breakAt = i + 1;
                        break;
                    }
                    if (isCjk(line->glyphs[i].first)) {
                        breakAt = i + 1;
                        break;
                    }
                }
            }
            Line next;
            next.glyphs.assign(line->glyphs.begin() + static_cast<long>(breakAt), line->glyphs.end());
            line->glyphs.resize(breakAt);
            line->width26_6 = 0;
            for (auto& [cp, f] : line->glyphs)
                line->width26_6 += advanceOf(f, cp);
            for (auto& [cp, f] : next.glyphs)
                next.width26_6 += advanceOf(f, cp);
            result.lines.push_back(std::move(next));
            // Adding a line may move the others in memory, so the old pointer can no longer be
            // used.
            line = &result.lines.back();
        }
        // A wrapped line already holds a glyph by now, so this drops leading spaces after a
        // newline only. The first line keeps its own.
        if (maxWidth > 0 && c == ' ' && line->glyphs.empty() && result.lines.size() > 1)
            continue;
        line->glyphs.emplace_back(c, face);
        line->width26_6 += advance;
    }
    // Trailing spaces of wrapped lines do not count towards their width.
    long widest = 0;
    for (Line& line : result.lines) {
        long width = line.width26_6;
        // Only the width shrinks; the spaces stay in the line, where they draw nothing visible.
        for (std::size_t i = line.glyphs.size(); i-- > 0 && line.glyphs[i].first == ' ' && maxWidth > 0;) {
            width -= advanceOf(line.glyphs[i].second, ' ');
        }
        line.width26_6 = width;
        widest = std::max(widest, width);
    }
    const bool emptyText = text.empty();
    float width = emptyText ? 0.0f : static_cast<float>(std::ceil(widest / 64.0));
    float height =
        emptyText ? 0.0f : static_cast<float>(result.lineHeight * static_cast<int>(result.lines.size()));
    // Fixed dimensions replace the measured ones, so text that is larger than its box is clipped
    // in render().
    if (definition.dimensions.width > 0)
        width = definition.dimensions.width;
    if (definition.dimensions.height > 0)
        height = definition.dimensions.height;
    result.size = {width, height};
    return result;
}

Size FontRasterizer::measure(const std::string& utf8, const TextDefinition& definition) {
    return layout(utf8, definition).size;
}

Image FontRasterizer::render(const std::string& utf8, const TextDefinition& definition) {
    Layout text = layout(utf8, definition);
    const int width = static_cast<int>(std::ceil(text.size.width));
    const int height = static_cast<int>(std::ceil(text.size.height));
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return {};
    Image image(width, height);
    // The colour is white everywhere and glyphs change only alpha, so smoothing at their edges
    // mixes in no dark colour.
    for (std::size_t i = 0; i < image.data().size(); i += 4) {
        image.data()[i] = image.data()[i + 1] = image.data()[i + 2] = 255;
    }
    const int textHeight = text.lineHeight * static_cast<int>(text.lines.size());
    int top = 0;
    if (definition.vAlignment == TextVAlignment::Center)
        top = (height - textHeight) / 2;
    // For text taller than the picture, top is negative here and the upper lines are cut off.
    if (definition.vAlignment == TextVAlignment::Bottom)
        top = height - textHeight;
    for (std::size_t li = 0; li < text.lines.size(); ++li) {
        const Line& line = text.lines[li];
        const int lineWidth = static_cast<int>(std::ceil(line.width26_6 / 64.0));
        long penX = 0;
        // Halving before scaling starts the line on a whole pixel: a 41-pixel line in a width of
        // 100 starts at 29, stored as 1856.
        if (definition.hAlignment == TextHAlignment::Center)
            penX = (width - lineWidth) / 2 * 64L;
        if (definition.hAlignment == TextHAlignment::Right)
            penX = (width - lineWidth) * 64L;
        // With a line height of 20 and an ascent of 16, the second line of top-aligned text has
        // its baseline at row 36.
        const int baseline = top + static_cast<int>(li) * text.lineHeight + text.ascent;
        for (const auto& [c, face] : line.glyphs) {
            if (FT_Load_Char(face->face, c, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = face->face->glyph;
                const FT_Bitmap& bitmap = slot->bitmap;
                const int x0 = static_cast<int>(penX >> 6) + slot->bitmap_left;
                // bitmap_top counts upwards from the baseline while image rows count downwards,
                // hence the subtraction.
                const int y0 = baseline - slot->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    for (unsigned col = 0; col < bitmap.width; ++col) {
                        const int x = x0 + static_cast<int>(col), y = y0 + static_cast<int>(row);
                        if (x < 0 || y < 0 || x >= width || y >= height)
                            continue;
                        // Bitmap rows lie pitch bytes apart, which can be more than the width.
                        const std::uint8_t coverage =
                            bitmap.buffer[static_cast<long>(row) * bitmap.pitch + static_cast<long>(col)];
                        std::uint8_t& alpha = image.data()[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
                        // Where neighbouring glyphs overlap, the stronger coverage stays: 200 over
                        // 90 leaves 200.
                        alpha = std::max(alpha, coverage);
                    }
                }
            }
            // This comes after the pixels are copied because advanceOf() may load a glyph, which
            // overwrites the face's only slot.
            penX += advanceOf(face, c);
        }
    }
    return image;
}

}  // namespace engine
