/*
 * Arranges pictures in left-to-right rows and draws them onto one canvas. The pack method computes
 * the places and records the sheet's extents in width_ and height_; sheet sizes its canvas from
 * those, so it must follow the pack call that made its places.
 */
#include "content/art/SheetPacker.h"

#include <algorithm>

#include "content/art/RecipeContext.h"

namespace art {

std::vector<SheetPacker::Place> SheetPacker::pack(const std::vector<Canvas>& pictures) {
    int rowWidth = 0;
    for (const Canvas& picture : pictures)
        rowWidth = std::max(rowWidth, picture.width());
    int total = 0;
    for (const Canvas& picture : pictures)
        total += picture.width() + kGap;
    // As wide as needed, up to kMaxWidth, but never narrower than the widest picture.
    const int limit = std::max(rowWidth, std::min(total, kMaxWidth));
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    width_ = height_ = 0;
    for (const Canvas& picture : pictures) {
        // A picture at the start of a row stays there, since moving on would only leave an empty
        // row. With a limit of 2048, a 1500 wide picture leaves x at 1502, so a 600 wide one
        // wraps.
        if (x > 0 && x + picture.width() > limit) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        places.push_back({x, y, picture.width(), picture.height()});
        width_ = std::max(width_, x + picture.width());
        height_ = std::max(height_, y + picture.height());
        shelf = std::max(shelf, picture.height());
        x += picture.width() + kGap;
    }
    if (width_ > 4096 || height_ > 4096)
        throw RecipeError("pictures do not fit on one sheet");
    return places;
}

Canvas SheetPacker::sheet(const std::vector<Canvas>& pictures, const std::vector<Place>& places) const {
    Canvas out(std::max(width_, 1), std::max(height_, 1));
    for (std::size_t i = 0; i < pictures.size() && i < places.size(); ++i)
        out.paste(pictures[i], places[i].x, places[i].y);
    return out;
}

}  // namespace art
