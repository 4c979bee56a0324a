/*
 * Reads a text bitmap font line by line into tables of pages, glyphs and kerning pairs, which the
 * lookups then search. The first word of a line selects how its key=value pairs are read, and
 * lines with other tags are skipped. Bad common, page or char lines stop the parse with a reason,
 * while bad kerning lines are passed over. A parse that fails midway leaves the entries read so
 * far, so the object is usable only after a true result.
 */
#include "engine/scene/BMFontConfiguration.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/ReadFile.h"

namespace engine {

namespace {

// "key=value key="quoted value"" pairs of one line, after its tag.
std::unordered_map<std::string, std::string> readPairs(const std::string& line, std::size_t from) {
    // For the text id=3 file="a b.png" this yields id as 3 and file as a b.png: quotes let a value
    // contain spaces. A key that occurs twice keeps its last value.
    std::unordered_map<std::string, std::string> pairs;
    std::size_t i = from;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without an equals sign is dropped; i already stands on the separator after it, or
        // at the end.
        if (i >= n || line[i] != '=')
            continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // Without a closing quote the value runs to the end of the line. Then i becomes n + 1,
            // which still ends the loop.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty())
            pairs[key] = value;
    }
    return pairs;
}

// True only when the whole value is a number: 12 passes, 12px does not. A missing key leaves out
// unchanged, so callers preset it with the default and may ignore the result for optional fields.
bool readInt(const std::unordered_map<std::string, std::string>& pairs, const char* key, long& out) {
    auto it = pairs.find(key);
    if (it == pairs.end())
        return false;
    const std::string& s = it->second;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Always returns false, so a caller can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Keeps coordinates small enough to convert to int and to float without loss.
constexpr long kMaxCoordinate = 65535;

}  // namespace

// Clears the previous font before reading, so the same object can be parsed again.
bool BMFontConfiguration::parse(const std::string& text, std::string* error) {
    lineHeight_ = base_ = 0;
    pages_.clear();
    glyphs_.clear();
    kernings_.clear();
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The carriage return counts as a separator because getline leaves it at the end of lines
        // from files with CRLF endings. A line that starts with a space gets an empty tag and is
        // ignored.
        const std::size_t tagEnd = line.find_first_of(" \t\r");
        const std::string tag = line.substr(0, tagEnd);
        const std::size_t from = tagEnd == std::string::npos ? line.size() : tagEnd;
        const std::string where = " (line " + std::to_string(lineNumber) + ")";
        if (tag == "common") {
            auto pairs = readPairs(line, from);
            long lineHeight = 0, base = 0;
            if (!readInt(pairs, "lineHeight", lineHeight) || lineHeight <= 0 || lineHeight > kMaxLineHeight) {
                return fail(error, "bad lineHeight" + where);
            }
            // Base is optional and starts as 0. It is held within the line height: a base of 40
            // with a line height of 32 becomes 32.
            readInt(pairs, "base", base);
            lineHeight_ = static_cast<int>(lineHeight);
            base_ = static_cast<int>(std::clamp(base, 0L, lineHeight));
            haveCommon = true;
        } else if (tag == "page") {
            auto pairs = readPairs(line, from);
            long id = 0;
            auto file = pairs.find("file");
            if (!readInt(pairs, "id", id) || id < 0 || id > 255 || file == pairs.end() ||
                file->second.empty()) {
                return fail(error, "bad page" + where);
            }
            // A repeated page id replaces the earlier file name.
            pages_[static_cast<int>(id)] = file->second;
        } else if (tag == "char") {
            auto pairs = readPairs(line, from);
            long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            if (!readInt(pairs, "id", id) || !readInt(pairs, "x", x) || !readInt(pairs, "y", y) ||
                !readInt(pairs, "width", w) || !readInt(pairs, "height", h)) {
                return fail(error, "incomplete char" + where);
            }
            // These four are optional and stay 0 when absent, unlike the id and rectangle above.
            // Offsets and advance may be negative; the range check below limits them by magnitude.
            readInt(pairs, "xoffset", xo);
            readInt(pairs, "yoffset", yo);
            readInt(pairs, "xadvance", xa);
            readInt(pairs, "page", page);
            if (id < 0 || id > 0x10FFFF || x < 0 || y < 0 || w < 0 || h < 0 || x > kMaxCoordinate ||
                y > kMaxCoordinate || w > kMaxCoordinate || h > kMaxCoordinate ||
                std::abs(xo) > kMaxCoordinate || std::abs(yo) > kMaxCoordinate ||
                std::abs(xa) > kMaxCoordinate || page < 0 || page > 255) {
                return fail(error, "char out of range" + where);
            }
            // Checked before the insertion, so at most kMaxGlyphs glyphs are ever stored.
            if (glyphs_.size() >= static_cast<std::size_t>(kMaxGlyphs))
                return fail(error, "too many chars");
            BMFontGlyph glyph;
            glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
            glyph.xOffset = static_cast<int>(xo);
            glyph.yOffset = static_cast<int>(yo);
            glyph.xAdvance = static_cast<int>(xa);
            glyph.page = static_cast<int>(page);
            glyphs_[static_cast<char32_t>(id)] = glyph;
        } else if (tag == "kerning") {
            auto pairs = readPairs(line, from);
            long first = 0, second = 0, amount = 0;
            // Kerning only refines spacing, so an invalid pair, or one beyond the limit, is left
            // out and the font still loads.
            if (readInt(pairs, "first", first) && readInt(pairs, "second", second) &&
                readInt(pairs, "amount", amount) && first >= 0 && second >= 0 && first <= 0x10FFFF &&
                second <= 0x10FFFF && std::abs(amount) <= kMaxCoordinate &&
                kernings_.size() < static_cast<std::size_t>(kMaxGlyphs)) {
                // Both code points fit in 32 bits, so the first goes in the upper half and the
                // second in the lower. The pair 65, 86 becomes (65 << 32) | 86, distinct from 86,
                // 65.
                kernings_[(static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second)] =
                    static_cast<int>(amount);
            }
        }
    }
    // Checked after all the lines, so the common and page lines may stand anywhere in the text.
    if (!haveCommon)
        return fail(error, "no common line");
    if (pages_.empty())
        return fail(error, "no page");
    return true;
}

// When the file cannot be read, parse is not reached and the font loaded before stays as it was.
bool BMFontConfiguration::parseFile(const std::string& path, std::string* error) {
    std::string text;
    if (!readFile(path, text, error))
        return false;
    return parse(text, error);
}

// Null for a character the font lacks. The pointer refers into the glyph table and is valid only
// until the next parse.
const BMFontGlyph* BMFontConfiguration::glyph(char32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Packs the pair exactly as parse does; an unlisted pair needs no adjustment, hence 0.
int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find((static_cast<std::uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
