#pragma once

#include <string>

#include "ui/CustomerLabelAtlas.h"

// The digit atlas of the badges and price tags: "ui/util/number2.png", glyphs 16 x 20 from ".".
namespace digit_atlas {

inline constexpr const char* kFile = "ui/util/number2.png";
inline constexpr int kGlyphWidth = 16;
inline constexpr int kGlyphHeight = 20;
inline constexpr char kFirstCharacter = '.';

// Null when the atlas image cannot be loaded.
inline CustomerLabelAtlas* create(const std::string& text) {
    return CustomerLabelAtlas::create(text, kFile, kGlyphWidth, kGlyphHeight, kFirstCharacter);
}

}  // namespace digit_atlas
