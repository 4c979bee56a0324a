#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/art/ArtColour.h"
#include "content/art/Canvas.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"
#include "content/art/SheetPacker.h"
#include "engine/render/FontRasterizer.h"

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

}  // namespace

// A bitmap font in the text .fnt form: every glyph drawn with the default font into a cell of its
// advance by the line height (with an outline pixel around it), the cells packed on one page
// "<file>.png" next to "<file>.fnt".
void makeFont(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "file", "size", "colour", "outline", "first", "last"}});
    const std::string base = requiredText(recipe, "file");
    const int size = intOf(recipe, "size", 24);
    if (size < 6 || size > kMaxFontSize)
        throw RecipeError("bad font size");
    const Colour colour = colourOf(recipe, "colour", "#ffffff");
    const Colour outline = colourOf(recipe, "outline", "#000000c0");
    const std::string glyphs = characters(recipe);

    engine::FontRasterizer& fonts = engine::FontRasterizer::getInstance();
    engine::TextDefinition definition;
    definition.fontSize = static_cast<float>(size);
    std::vector<Canvas> cells;
    std::vector<int> advances;
    int lineHeight = 0;
    for (char c : glyphs) {
        const std::string text(1, c);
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
        fnt += "char id=" + std::to_string(static_cast<unsigned char>(glyphs[i])) +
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
