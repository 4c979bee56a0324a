#pragma once

#include <json/value.h>

#include <string>

#include "content/art/ArtColour.h"
#include "content/art/Canvas.h"
#include "content/art/RecipeContext.h"

namespace art {

// One plain picture: a size, a shape in one or two colours and a short label. Read from a recipe part:
//   "size": [w, h]                 a picture of that size, or
//   "footprint": raise             a building standing on tw x th map tiles (the row's "tw" and "th", or
//                                  "tiles": [tw, th]): (tw + th) x 64 wide, (tw + th) x 32 + raise high,
//                                  the footprint diamond at the bottom as the map draws the building;
//   "shape": "rect", "ellipse", "diamond", "block" (a raised box on the footprint), "tree", "fence" (the
//   footprint's two near sides raised as a low wall), "none";
//   "colour", "colour2": "#rrggbb", "#rrggbbaa" or "auto" (a colour of the row's own); colour2 (the
//                                  outline, sides and ground) defaults to a darker colour;
//   "label": text with {placeholders}; "labelColour", "labelOutline", "labelSize".
struct PictureDesign {
    int width = 0;
    int height = 0;
    int tilesWide = 0;  // footprint pictures only
    int tilesDeep = 0;
    int raise = 0;
    std::string shape;
    Colour colour;
    Colour colour2;
    std::string label;
    Colour labelColour{255, 255, 255, 255};
    Colour labelOutline{0, 0, 0, 170};
    float labelSize = 0;  // 0: from the picture's size

    // Reads the picture's keys; texts are filled from vars. The "auto" colours are seeded by "{id}" when the
    // values have an id, else by seed.
    static PictureDesign read(const Json::Value& entry, const Vars& vars, const std::string& seed);

    bool isFootprint() const { return tilesWide > 0; }
    Canvas paint() const;
};

}  // namespace art
