#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Image;
class Texture2D;

// One shared texture holding many small pictures. Each picture sits inside a border of its own edge
// pixels, so linear filtering at its edge samples what clamping a texture of its own would. Places
// given back are reused (free areas are split on placing and joined again on giving back).
class TexturePage {
public:
    explicit TexturePage(int side);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    // The texture the pictures draw with.
    Texture2D* getTexture() const { return texture_; }
    int getSide() const { return side_; }
    std::size_t getPictureCount() const { return pictures_; }

    // A place for a width x height picture (its border around it): the picture's rectangle on the
    // page, or nothing when no free area holds it.
    std::optional<Rect> reserve(int width, int height);
    // Copies the picture into its rectangle and its edge pixels into the border.
    void draw(const Image& picture, const Rect& where);
    // Gives a reserved place back.
    void giveBack(const Rect& where);

private:
    struct Area {
        int x, y, w, h;
    };
    void addFreeArea(Area area);

    int side_;
    Texture2D* texture_ = nullptr;
    std::vector<Area> free_;
    std::size_t pictures_ = 0;
};

}  // namespace engine
