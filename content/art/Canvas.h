#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/art/ArtColour.h"
#include "engine/render/Image.h"

namespace art {

struct Vec2 {
    float x = 0, y = 0;
};

// An RGBA picture to draw plain art on: filled shapes and centred text, all in pixel coordinates from
// the top-left corner. A pixel is covered when its centre lies inside the shape (no smoothing), so the
// same recipe gives the same bytes on every machine with the same fonts.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return image_.getWidth(); }
    int height() const { return image_.getHeight(); }
    const engine::Image& image() const { return image_; }

    void fillRect(float x, float y, float w, float h, Colour colour);
    void fillEllipse(float x, float y, float w, float h, Colour colour);
    // A convex polygon, corners in either turning order.
    void fillPolygon(const std::vector<Vec2>& corners, Colour colour);
    // Text centred on (cx, cy) with the default font, shrunk until it is no wider than maxWidth; an
    // outline of one pixel when its alpha is not 0. Lines are split at "\n".
    void drawText(const std::string& text, float cx, float cy, float maxWidth, float size, Colour colour,
                  Colour outline);
    // Copies another canvas in at (x, y), pixels replaced, not blended.
    void paste(const Canvas& source, int x, int y);

    std::vector<std::uint8_t> png() const;
    // Encoded as the file name says: JPEG for ".jpg" and ".jpeg", PNG otherwise.
    std::vector<std::uint8_t> encodedFor(const std::string& fileName) const;

private:
    // Blends colour over the pixel, its alpha scaled by coverage (0 to 255).
    void blend(int x, int y, Colour colour, int coverage = 255);
    void fillSpan(int y, float left, float right, Colour colour);

    engine::Image image_;
};

}  // namespace art
