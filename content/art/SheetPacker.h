#pragma once

#include <vector>

#include "content/art/Canvas.h"

namespace art {

// Lays pictures out on one sheet, row by row in the order given, with a gap between them so that
// filtering never bleeds one into its neighbour.
class SheetPacker {
public:
    static constexpr int kGap = 2;
    static constexpr int kMaxWidth = 2048;

    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Returns the place of each picture; the sheet's size is sheetWidth() x sheetHeight().
    std::vector<Place> pack(const std::vector<Canvas>& pictures);
    int sheetWidth() const { return width_; }
    int sheetHeight() const { return height_; }

    // The sheet with every picture pasted at its place (after pack).
    Canvas sheet(const std::vector<Canvas>& pictures, const std::vector<Place>& places) const;

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace art
