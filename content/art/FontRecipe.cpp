#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/art/ArtColour.h"
#include "content/art/Canvas.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"
#include "content/art/SheetPacker.h"
#include "engine/base/Utf8.h"
#include "engine/render/FontRasterizer.h"
#include "platform/I18nLocal.h"

namespace art {

namespace {

constexpr int kMaxFontSize = 128;
constexpr int kOutline = 1;  // pixels of outline around every glyph

Colour colourOf(const Json::Value& recipe, const char* key, const char* fallback) {
    Colour colour;
    if (!parseColour(textOf(recipe, key, fallback), key, colour))
        throw RecipeError(std::string("\"") + key + "\" is not a colour");
    return colour;
}

// The run of characters from "first" to "last" (single bytes), or the printable ASCII characters.
std::string characters(const Json::Value& recipe) {
    const std::string first = textOf(recipe, "first", " ");
    const std::string last = textOf(recipe, "last", "~");
    if (first.size() != 1 || last.size() != 1 || static_cast<unsigned char>(first[0]) < 0x20 ||
        static_cast<unsigned char>(last[0]) > 0x7e || first[0] > last[0]) {
        throw RecipeError("\"first\" and \"last\" are not a run of printable characters");
    }
    std::string run;
    for (char c = first[0]; c <= last[0]; ++c)
        run += c;
    return run;
}

// The bytes of one UTF-8 sequence starting at a lead byte of well-formed text.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Every distinct character of the texts of the strings files "charactersOf" names (paths in the
// content folder), by code point, with its UTF-8 bytes. Keys are not drawn, only what the game shows.
std::map<char32_t, std::string> charactersOf(const Json::Value& recipe, const RecipeContext& context) {
    std::map<char32_t, std::string> found;
    if (!recipe.isMember("charactersOf"))
        return found;
    const Json::Value& files = recipe["charactersOf"];
    if (!files.isArray())
        throw RecipeError("\"charactersOf\" is not a list of strings files");
    for (const Json::Value& file : files) {
        if (!file.isString())
            throw RecipeError("\"charactersOf\" is not a list of strings files");
        const std::string path = context.contentPath(file.asString());
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw RecipeError("cannot read the strings file " + file.asString());
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        mox::I18nLocal::Table table;
        mox::I18nLocal::parseStrings(bytes, table);
        for (const auto& [key, text] : table) {
            if (!engine::isValidUtf8(text))
                throw RecipeError("the text of \"" + key + "\" in " + file.asString() + " is not UTF-8");
            for (std::size_t i = 0; i < text.size();) {
                const std::string character =
                    text.substr(i, sequenceLength(static_cast<unsigned char>(text[i])));
                i += character.size();
                const char32_t codepoint = engine::decodeUtf8(character).front();
                if (codepoint >= 0x20 && codepoint != 0x7f)
                    found.emplace(codepoint, character);
            }
        }
    }
    return found;
}

}  // namespace

// A bitmap font in the text .fnt form: every glyph drawn with the default font into a cell of its
// advance by the line height (with an outline pixel around it), the cells packed on one page
// "<file>.png" next to "<file>.fnt". The run from "first" to "last" comes first, then the other
// characters of "charactersOf" by code point, so the same sources always give the same files.
void makeFont(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "file", "size", "colour", "outline", "first", "last", "charactersOf"}});
    const std::string base = requiredText(recipe, "file");
    const int size = intOf(recipe, "size", 24);
    if (size < 6 || size > kMaxFontSize)
        throw RecipeError("bad font size");
    const Colour colour = colourOf(recipe, "colour", "#ffffff");
    const Colour outline = colourOf(recipe, "outline", "#000000c0");
    std::vector<std::pair<char32_t, std::string>> glyphs;
    for (char c : characters(recipe))
        glyphs.emplace_back(static_cast<unsigned char>(c), std::string(1, c));
    const std::size_t run = glyphs.size();
    for (auto& character : charactersOf(recipe, context)) {
        const auto inRun = [&](const auto& glyph) { return glyph.first == character.first; };
        if (std::none_of(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(run), inRun))
            glyphs.emplace_back(character.first, std::move(character.second));
    }

    engine::FontRasterizer& fonts = engine::FontRasterizer::getInstance();
    engine::TextDefinition definition;
    definition.fontSize = static_cast<float>(size);
    std::vector<Canvas> cells;
    std::vector<int> advances;
    int lineHeight = 0;
    for (const auto& [codepoint, text] : glyphs) {
        const engine::Size measured = fonts.measure(text, definition);
        const int advance = static_cast<int>(std::ceil(measured.width));
        const int height = static_cast<int>(std::ceil(measured.height));
        if (advance <= 0 || height <= 0)
            throw RecipeError("the default font has no glyph for '" + text + "'");
        lineHeight = std::max(lineHeight, height);
        Canvas cell(advance + 2 * kOutline, height + 2 * kOutline);
        cell.drawText(text, cell.width() / 2.0f, cell.height() / 2.0f, 0, static_cast<float>(size), colour,
                      outline);
        cells.push_back(std::move(cell));
        advances.push_back(advance);
    }
    SheetPacker packer;
    const std::vector<SheetPacker::Place> places = packer.pack(cells);
    const std::string page = std::filesystem::path(base).filename().string() + ".png";

    std::string fnt = "info face=\"" + std::string(engine::FontRasterizer::kDefaultFamily) +
                      "\" size=" + std::to_string(size) +
                      " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                      "spacing=" +
                      std::to_string(SheetPacker::kGap) + "," + std::to_string(SheetPacker::kGap) + "\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) +
           " base=" + std::to_string(static_cast<int>(std::lround(lineHeight * 0.8))) +
           " scaleW=" + std::to_string(packer.sheetWidth()) +
           " scaleH=" + std::to_string(packer.sheetHeight()) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + page + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const SheetPacker::Place& p = places[i];
        fnt += "char id=" + std::to_string(static_cast<std::uint32_t>(glyphs[i].first)) +
               " x=" + std::to_string(p.x) + " y=" + std::to_string(p.y) +
               " width=" + std::to_string(p.width) + " height=" + std::to_string(p.height) +
               " xoffset=" + std::to_string(-kOutline) + " yoffset=" + std::to_string(-kOutline) +
               " xadvance=" + std::to_string(advances[i]) + " page=0 chnl=15\n";
    }
    context.addFile(base + ".fnt", fnt);
    context.addFile(base + ".png", packer.sheet(cells, places).png());
}

// A character map for char-map labels: one row of equal glyph cells from "first" to "last", each
// glyph centred in its cell and shrunk to fit.
void makeCharMap(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "file", "glyph", "size", "colour", "outline", "first", "last"}});
    const std::string file = requiredText(recipe, "file");
    const auto [glyphW, glyphH] = pairOf(recipe, "glyph");
    if (glyphW < 4 || glyphH < 4 || glyphW > 256 || glyphH > 256)
        throw RecipeError("bad glyph size");
    const Colour colour = colourOf(recipe, "colour", "#ffffff");
    const Colour outline = colourOf(recipe, "outline", "#000000c0");
    const std::string glyphs = characters(recipe);
    const float size = static_cast<float>(numberOf(recipe, "size", glyphH));
    Canvas sheet(glyphW * static_cast<int>(glyphs.size()), glyphH);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        sheet.drawText(std::string(1, glyphs[i]), glyphW * (i + 0.5f), glyphH / 2.0f,
                       static_cast<float>(glyphW), size, colour, outline);
    }
    context.addFile(file, sheet.png());
}

}  // namespace art
