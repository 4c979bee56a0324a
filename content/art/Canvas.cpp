/*
 * Draws shapes, text and other canvases into an RGBA image and encodes the result. Rectangles,
 * ellipses and polygons are cut into rows; fillSpan picks the pixels of a row and blend mixes each
 * one in. Text is rendered by the shared font rasteriser and its alpha goes to blend as coverage,
 * while paste copies pixels directly. Shapes have hard edges, decided by pixel centres, and parts
 * outside the canvas are clipped.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontRasterizer.h"

namespace art {

namespace {

constexpr float kMinTextSize = 8;

int clampTo(float v, int hi) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, hi);
}

}  // namespace

Canvas::Canvas(int width, int height) : image_(width, height) {}

void Canvas::blend(int x, int y, Colour colour, int coverage) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0 || colour.a == 0)
        return;
    std::uint8_t* p = &image_.data()[(static_cast<std::size_t>(y) * width() + x) * 4];
    if (colour.a == 255 && coverage >= 255) {
        p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 255;
        return;
    }
    // Straight (not premultiplied) alpha, as the pictures are stored.
    const float src = colour.a / 255.0f * std::min(coverage, 255) / 255.0f;
    const float dst = p[3] / 255.0f;
    // With straight alpha the mix is divided by the resulting alpha. Red at coverage 128 over a
    // transparent pixel keeps 255 red and stores alpha 128; without the division it would darken
    // to 128.
    const float out = src + dst * (1 - src);
    if (out <= 0)
        return;
    const std::uint8_t channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i) {
        const float mixed = (channels[i] * src + p[i] * dst * (1 - src)) / out;
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

void Canvas::fillSpan(int y, float left, float right, Colour colour) {
    // Pixels whose centres lie in [left, right].
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    // A span from 2.0 to 5.0 covers pixels 2, 3 and 4, whose centres are 2.5 to 4.5.
    const int x1 = std::min(width() - 1, static_cast<int>(std::floor(right - 0.5f)));
    for (int x = x0; x <= x1; ++x)
        blend(x, y, colour);
}

void Canvas::fillRect(float x, float y, float w, float h, Colour colour) {
    // Both edges are rounded alike and the end row is left out, so rectangles sharing an edge do
    // not share a row, which would show with translucent colours.
    const int y0 = clampTo(y + 0.5f, height()), y1 = clampTo(y + h + 0.5f, height());
    // fillSpan includes its right end; the 0.01 taken off leaves a centre lying exactly on the
    // right edge to the neighbour.
    for (int py = y0; py < y1; ++py)
        fillSpan(py, x, x + w - 0.01f, colour);
}

void Canvas::fillEllipse(float x, float y, float w, float h, Colour colour) {
    if (w <= 0 || h <= 0)
        return;
    const float cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    for (int py = clampTo(y, height()); py < clampTo(y + h + 1, height()); ++py) {
        const float dy = (py + 0.5f - cy) / ry;
        // A row centre beyond the ellipse has no span, and the square root below would get a
        // negative number.
        if (dy * dy > 1)
            continue;
        const float half = rx * std::sqrt(1 - dy * dy);
        fillSpan(py, cx - half, cx + half, colour);
    }
}

void Canvas::fillPolygon(const std::vector<Vec2>& corners, Colour colour) {
    if (corners.size() < 3)
        return;
    float minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners)
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    // Convex: each row of pixel centres crosses the outline in one span.
    for (int py = clampTo(minY, height()); py < clampTo(maxY + 1, height()); ++py) {
        const float cy = py + 0.5f;
        // The limits start inverted, so a row that no edge crosses stays empty.
        float left = 1e9f, right = -1e9f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec2& a = corners[i];
            const Vec2& b = corners[(i + 1) % corners.size()];
            // Level edges are skipped to avoid dividing by zero; the edges next to them supply the
            // same end points.
            if ((cy < a.y && cy < b.y) || (cy > a.y && cy > b.y) || a.y == b.y)
                continue;
            const float x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (left <= right)
            fillSpan(py, left, right, colour);
    }
}

void Canvas::drawText(const std::string& text, float cx, float cy, float maxWidth, float size, Colour colour,
                      Colour outline) {
    if (text.empty() || size <= 0)
        return;
    engine::FontRasterizer& fonts = engine::FontRasterizer::getInstance();
    engine::TextDefinition definition;
    definition.fontSize = size;
    definition.hAlignment = engine::TextHAlignment::Center;
    const float padding = outline.a ? 2.0f : 0.0f;
    const float measured = fonts.measure(text, definition).width + padding;
    // Text measuring 160 at size 20 for a width of 100 gets 12.5, floored to 12. The size stops at
    // 8, so long text can still be wider than maxWidth; a maxWidth of 0 or less turns the fitting
    // off.
    if (maxWidth > 0 && measured > maxWidth)
        definition.fontSize = std::max(kMinTextSize, std::floor(size * maxWidth / measured));
    const engine::Image glyphs = fonts.render(text, definition);
    if (glyphs.empty())
        return;
    const int gw = glyphs.getWidth(), gh = glyphs.getHeight();
    const int left = static_cast<int>(std::lround(cx - gw / 2.0f));
    const int top = static_cast<int>(std::lround(cy - gh / 2.0f));
    // Zero outside the glyph image, so the outline search can reach past its border.
    auto alphaAt = [&glyphs, gw, gh](int x, int y) {
        return x < 0 || y < 0 || x >= gw || y >= gh
                   ? 0
                   : glyphs.getData()[(static_cast<std::size_t>(y) * gw + x) * 4 + 3];
    };
    // The outline is the glyphs' coverage spread by one pixel, drawn under them.
    const int pad = outline.a ? 1 : 0;
    for (int y = -pad; y < gh + pad; ++y) {
        for (int x = -pad; x < gw + pad; ++x) {
            // The strongest alpha among the pixel and its eight neighbours; without an outline,
            // pad is 0 and only the pixel itself is looked at.
            int spread = 0;
            for (int dy = -pad; dy <= pad; ++dy) {
                for (int dx = -pad; dx <= pad; ++dx)
                    spread = std::max(spread, static_cast<int>(alphaAt(x + dx, y + dy)));
            }
            if (spread && pad)
                blend(left + x, top + y, outline, spread);
            if (const int alpha = alphaAt(x, y))
                blend(left + x, top + y, colour, alpha);
        }
    }
}

void Canvas::paste(const Canvas& source, int x, int y) {
    // Cuts off the columns that miss the canvas: x = -3 starts at source column 3, which lands in
    // column 0.
    const int from = std::max(0, -x), to = std::min(source.width(), width() - x);
    if (from >= to)
        return;
    for (int sy = std::max(0, -y); sy < source.height() && y + sy < height(); ++sy) {
        const std::uint8_t* in =
            &source.image_.getData()[(static_cast<std::size_t>(sy) * source.width() + from) * 4];
        std::uint8_t* out = &image_.data()[(static_cast<std::size_t>(y + sy) * width() + x + from) * 4];
        // Replaces the pixels, alpha included, so transparent parts of the source erase what was
        // there.
        std::copy(in, in + static_cast<std::size_t>(to - from) * 4, out);
    }
}

std::vector<std::uint8_t> Canvas::png() const {
    return image_.encode(engine::Image::Format::Png);
}

std::vector<std::uint8_t> Canvas::encodedFor(const std::string& fileName) const {
    return image_.encode(engine::Image::formatForPath(fileName));
}

}  // namespace art
