/*
 * Packs small pictures into one square texture by keeping a list of free rectangles. A picture is
 * placed in two steps: reserve cuts a bordered place out of a free area and returns the inner
 * rectangle, and draw then writes the pixels and border there. giveBack takes that same inner
 * rectangle and returns the bordered place to the list, where addFreeArea merges it with its
 * neighbours. Free areas never include a border that is in use.
 */
#include "engine/render/TexturePage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The repeated edge around each picture: one pixel reaches as far as linear filtering samples.
constexpr int kBorder = 1;

}  // namespace

// Starts from a blank picture and one free area covering the whole side. If no texture could be
// made, reserve refuses every request.
TexturePage::TexturePage(int side) : side_(side) {
    texture_ = Texture2D::createWithImage(Image(side, side));
    if (texture_)
        texture_->retain();
    free_.push_back({0, 0, side, side});
}

TexturePage::~TexturePage() {
    if (texture_)
        texture_->release();
}

// Example on an empty 2048 page: a 100 x 50 picture needs 102 x 52 with its border. The leftovers
// are 1946 across and 1996 down, so the first split below applies and leaves {102, 0, 1946, 52} on
// the right and {0, 52, 2048, 1996} beneath. The result is the rectangle at (1, 1), 100 x 50.
std::optional<Rect> TexturePage::reserve(int width, int height) {
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    if (!texture_ || width <= 0 || height <= 0 || w > side_ || h > side_)
        return std::nullopt;
    // The free area that leaves the shortest side over: small leftovers stay together.
    auto best = free_.end();
    int bestLeftover = std::numeric_limits<int>::max();
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->w < w || it->h < h)
            continue;
        const int leftover = std::min(it->w - w, it->h - h);
        if (leftover < bestLeftover) {
            best = it;
            bestLeftover = leftover;
        }
    }
    if (best == free_.end())
        return std::nullopt;
    // Copied before the erase, which invalidates best.
    const Area area = *best;
    free_.erase(best);
    // Split along the shorter leftover, so the larger leftover stays one area.
    if (area.w - w < area.h - h) {
        addFreeArea({area.x + w, area.y, area.w - w, h});
        addFreeArea({area.x, area.y + h, area.w, area.h - h});
    } else {
        addFreeArea({area.x + w, area.y, area.w - w, area.h});
        addFreeArea({area.x, area.y + h, w, area.h - h});
    }
    ++pictures_;
    return Rect(static_cast<float>(area.x + kBorder), static_cast<float>(area.y + kBorder),
                static_cast<float>(width), static_cast<float>(height));
}

// Draws nothing unless the picture has exactly the size of the reserved rectangle; another size
// would write over neighbouring pictures or leave old pixels behind.
void TexturePage::draw(const Image& picture, const Rect& where) {
    const int width = picture.getWidth(), height = picture.getHeight();
    if (!texture_ || picture.empty() || width != static_cast<int>(where.size.width) ||
        height != static_cast<int>(where.size.height)) {
        return;
    }
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(w) * h * 4);
    const std::uint8_t* pixels = picture.getData().data();
    for (int row = 0; row < h; ++row) {
        // Border rows repeat the nearest picture row: for a height of 50, rows 0 and 1 both read
        // source row 0, and row 51 reads row 49.
        const int from = std::clamp(row - kBorder, 0, height - 1);
        const std::uint8_t* src = pixels + static_cast<std::size_t>(from) * width * 4;
        std::uint8_t* out = &block[static_cast<std::size_t>(row) * w * 4];
        for (int b = 0; b < kBorder; ++b) {
            std::memcpy(out + b * 4, src, 4);
            std::memcpy(out + (kBorder + width + b) * 4, src + (width - 1) * 4, 4);
        }
        std::memcpy(out + kBorder * 4, src, static_cast<std::size_t>(width) * 4);
    }
    texture_->updateSubImage(static_cast<int>(where.origin.x) - kBorder,
                             static_cast<int>(where.origin.y) - kBorder, w, h, block.data());
}

// The rectangle must be one that reserve returned, given back once. Widening it by the border
// restores the area that was cut out.
void TexturePage::giveBack(const Rect& where) {
    if (pictures_ == 0)
        return;
    --pictures_;
    addFreeArea({static_cast<int>(where.origin.x) - kBorder, static_cast<int>(where.origin.y) - kBorder,
                 static_cast<int>(where.size.width) + 2 * kBorder,
                 static_cast<int>(where.size.height) + 2 * kBorder});
}

// Continuing the example in reserve, giving back {0, 0, 102, 52} joins the right piece into {0, 0,
// 2048, 52}, then the lower piece, and the page is one whole area again.
void TexturePage::addFreeArea(Area area) {
    if (area.w <= 0 || area.h <= 0)
        return;
    // Joins the area with free neighbours that share a whole edge, as often as that goes.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            const Area& other = *it;
            const bool column = other.x == area.x && other.w == area.w &&
                                (other.y + other.h == area.y || area.y + area.h == other.y);
            const bool row = other.y == area.y && other.h == area.h &&
                             (other.x + other.w == area.x || area.x + area.w == other.x);
            if (!column && !row)
                continue;
            if (column)
                area = {area.x, std::min(area.y, other.y), area.w, area.h + other.h};
            else
                area = {std::min(area.x, other.x), area.y, area.w + other.w, area.h};
            free_.erase(it);
            joined = true;
            // The erase ended this iterator's use, and the grown area may now match neighbours
            // already passed, so the scan starts over.
            break;
        }
    }
    free_.push_back(area);
}

}  // namespace engine
