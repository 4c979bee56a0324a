/*
 * Reads a recipe part into a size, shape, colours and label, then paints them. The size is settled
 * first, because a positive tilesWide is what marks a footprint picture, both for the default
 * shape and for paint(). Unknown shape names are refused on reading, so paint() can choose its
 * branch by comparing texts. Painting goes from back to front, with the label last.
 */
#include "content/art/PictureDesign.h"

#include <algorithm>
#include <cstdlib>

namespace art {

namespace {

constexpr int kMaxSide = 4096;
constexpr float kOutline = 2;
constexpr float kMinLabel = 10;
constexpr float kMaxLabel = 26;

// An absent or empty text gives the fallback, while one that parseColour refuses throws.
Colour colourOf(const Json::Value& entry, const char* key, const std::string& seed, const Colour& fallback) {
    const std::string text = textOf(entry, key, "");
    if (text.empty())
        return fallback;
    Colour colour;
    if (!parseColour(text, seed, colour))
        throw RecipeError(std::string("\"") + key + "\" is not a colour: " + text);
    return colour;
}

int varInt(const Vars& vars, const char* key) {
    auto found = vars.find(key);
    if (found == vars.end())
        throw RecipeError(std::string("a footprint picture needs \"") + key + "\" (a row's or \"tiles\")");
    // atoi gives 0 for text that is not a number, which read() then refuses as a tile count below
    // 1.
    return std::atoi(found->second.c_str());
}

// The same shape drawn in colour2, then shrunk by the outline in colour.
void outlined(Canvas& canvas, const std::vector<Vec2>& corners, Colour fill, Colour edge) {
    canvas.fillPolygon(corners, edge);
    Vec2 centre;
    for (const Vec2& c : corners)
        centre.x += c.x / corners.size(), centre.y += c.y / corners.size();
    std::vector<Vec2> inner;
    for (const Vec2& c : corners) {
        const float dx = c.x - centre.x, dy = c.y - centre.y;
        // At least 1, so that a corner on the centre does not divide by zero. The two axes
        // together move by 4 pixels: in a diamond 64 wide and 32 high, the left corner goes from x
        // = 0 to x = 4.
        const float length = std::max(1.0f, std::abs(dx) + std::abs(dy));
        inner.push_back({c.x - dx / length * kOutline * 2, c.y - dy / length * kOutline * 2});
    }
    canvas.fillPolygon(inner, fill);
}

}  // namespace

PictureDesign PictureDesign::read(const Json::Value& entry, const Vars& vars, const std::string& seed) {
    PictureDesign picture;
    if (entry.isMember("footprint")) {
        picture.raise = intOf(entry, "footprint", 0);
        if (entry.isMember("tiles")) {
            std::tie(picture.tilesWide, picture.tilesDeep) = pairOf(entry, "tiles");
        } else {
            picture.tilesWide = varInt(vars, "tw");
            picture.tilesDeep = varInt(vars, "th");
        }
        if (picture.tilesWide < 1 || picture.tilesDeep < 1 || picture.raise < 0)
            throw RecipeError("bad footprint");
        const int tiles = picture.tilesWide + picture.tilesDeep;
        // With the 64 and 32 per tile named in the header, 2 x 3 tiles raised by 40 give 5 x 64 =
        // 320 wide and 5 x 32 + 40 = 200 high.
        picture.width = tiles * RecipeContext::kTileWidth / 2;
        picture.height = tiles * RecipeContext::kTileHeight / 2 + picture.raise;
    } else {
        std::tie(picture.width, picture.height) = pairOf(entry, "size");
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxSide || picture.height > kMaxSide)
        throw RecipeError("bad picture size");
    picture.shape = textOf(entry, "shape", picture.isFootprint() ? "block" : "rect");
    static const char* const kShapes[] = {"rect", "ellipse", "diamond", "block", "tree", "fence", "none"};
    if (std::find(std::begin(kShapes), std::end(kShapes), picture.shape) == std::end(kShapes))
        throw RecipeError("unknown shape " + picture.shape);
    // The id outranks the seed, so that several files made for one row have their "auto" colours
    // seeded alike.
    const std::string colourSeed = vars.count("id") ? vars.at("id") : seed;
    Colour ownColour;
    parseColour("auto", colourSeed, ownColour);
    picture.colour = colourOf(entry, "colour", colourSeed, ownColour);
    picture.colour2 = colourOf(entry, "colour2", colourSeed, shade(picture.colour, 0.6f));
    picture.label = RecipeContext::fill(textOf(entry, "label", ""), vars);
    picture.labelColour = colourOf(entry, "labelColour", colourSeed, picture.labelColour);
    picture.labelOutline = colourOf(entry, "labelOutline", colourSeed, picture.labelOutline);
    picture.labelSize = static_cast<float>(numberOf(entry, "labelSize", 0));
    return picture;
}

Canvas PictureDesign::paint() const {
    Canvas canvas(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    float labelY = h / 2;
    if (isFootprint()) {
        // The footprint diamond, from the left-bottom corner of the tile box (y up), turned into picture
        // rows (y down).
        const float halfW = RecipeContext::kTileWidth / 2.0f, halfH = RecipeContext::kTileHeight / 2.0f;
        const float deep = (tilesWide + tilesDeep) * halfH;
        auto at = [&](float x, float yUp) { return Vec2{x, h - yUp}; };
        // For 2 x 3 tiles raised by 40 (320 x 200, half tile 64 x 32): left (0, 136), bottom (128,
        // 200), right (320, 104), top (192, 40). Lifted by 40, the top corner just reaches row 0.
        const Vec2 left = at(0, halfH * tilesWide), bottom = at(halfW * tilesWide, 0),
                   right = at(w, halfH * tilesDeep), top = at(halfW * tilesDeep, deep);
        const float r = static_cast<float>(raise);
        auto up = [r](Vec2 p) { return Vec2{p.x, p.y - r}; };
        labelY = h - deep / 2;
        // A block with no raise has no sides to show and ends up as the flat diamond of the last
        // branch.
        if (shape == "block" && raise > 0) {
            canvas.fillPolygon({left, bottom, up(bottom), up(left)}, colour2);
            canvas.fillPolygon({bottom, right, up(right), up(bottom)}, shade(colour2, 0.8f));
            outlined(canvas, {up(left), up(bottom), up(right), up(top)}, colour, shade(colour2, 1.2f));
            // Halfway between the centres of ground and roof: 200 - 20 - 80 = 100 in the example
            // above.
            labelY = (h - r / 2 - deep / 2);
        } else if (shape == "fence") {
            // The front of a pen: its two near sides as a low wall, open behind.
            canvas.fillPolygon({left, bottom, up(bottom), up(left)}, colour2);
            canvas.fillPolygon({bottom, right, up(right), up(bottom)}, shade(colour2, 0.8f));
            labelY = h - r / 2;
        } else if (shape == "ellipse" || shape == "tree") {
            canvas.fillPolygon({left, bottom, right, top}, shade(colour2, 1.3f));
            const float ground = h - deep / 2;
            if (shape == "tree") {
                canvas.fillRect(w / 2 - w * 0.05f, ground - r * 0.5f, w * 0.1f, r * 0.5f, {110, 70, 40, 255});
                // Drawn after the trunk to hide its upper end: with the ground at 120 and a raise
                // of 40, the trunk starts at row 100 and the crown ends at 106.
                canvas.fillEllipse(w * 0.15f, 0, w * 0.7f, ground - r * 0.35f, colour2);
                canvas.fillEllipse(w * 0.15f + kOutline, kOutline, w * 0.7f - 2 * kOutline,
                                   ground - r * 0.35f - 2 * kOutline, colour);
                labelY = (ground - r * 0.35f) / 2;
            } else {
                // Reaches a quarter of the diamond's height below its centre, so the shape seems
                // to stand on the ground.
                canvas.fillEllipse(w * 0.1f, 0, w * 0.8f, ground + deep / 4, colour2);
                canvas.fillEllipse(w * 0.1f + kOutline, kOutline, w * 0.8f - 2 * kOutline,
                                   ground + deep / 4 - 2 * kOutline, colour);
                labelY = (ground + deep / 4) / 2;
            }
        } else if (shape != "none") {
            outlined(canvas, {left, bottom, right, top}, colour, colour2);
        }
    } else if (shape == "rect") {
        canvas.fillRect(0, 0, w, h, colour2);
        canvas.fillRect(kOutline, kOutline, w - 2 * kOutline, h - 2 * kOutline, colour);
    } else if (shape == "ellipse") {
        canvas.fillEllipse(0, 0, w, h, colour2);
        canvas.fillEllipse(kOutline, kOutline, w - 2 * kOutline, h - 2 * kOutline, colour);
    } else if (shape == "diamond") {
        outlined(canvas, {{0, h / 2}, {w / 2, h}, {w, h / 2}, {w / 2, 0}}, colour, colour2);
    } else if (shape == "block" || shape == "tree") {
        // Without a footprint both names give a box on the lower three quarters under a gable.
        // "fence" and "none" match no branch here and leave just the label.
        canvas.fillRect(0, h * 0.25f, w, h * 0.75f, colour2);
        canvas.fillRect(kOutline, h * 0.25f + kOutline, w - 2 * kOutline, h * 0.75f - 2 * kOutline, colour);
        canvas.fillPolygon({{0, h * 0.25f}, {w / 2, 0}, {w, h * 0.25f}}, shade(colour, 1.3f));
    }
    // A fifth of the shorter side, held between 10 and 26: 320 x 200 gives 40, cut to 26, and 30 x
    // 30 gives 6, raised to 10. The width limit on the next line can still shrink the text.
    const float size = labelSize > 0 ? labelSize : std::clamp(std::min(w, h) / 5, kMinLabel, kMaxLabel);
    canvas.drawText(label, w / 2, labelY, w * 0.9f, size, labelColour, labelOutline);
    return canvas;
}

}  // namespace art
