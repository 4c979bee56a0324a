#pragma once

#include <cstdio>
#include <string>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "state/GameData.h"

// Pieces the economy panels build alike.
namespace panel_pieces {

// One whole number in a format of the code's own ("x%d", "%03d"); never a downloaded text.
inline std::string numberText(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// A bitmap-font label in the label font; a TTF label of the fallback size when that font cannot be read.
inline engine::Node* labelFnt(const std::string& text, float fallbackSize) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, LABEL_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, fallbackSize);
}

// A nine-slice picture stretched over the rectangle, its lower-left corner at the rectangle's origin,
// added to the parent; null when the picture cannot be read.
inline engine::Scale9Sprite* addStretched(engine::Node* parent, const char* image, const engine::Rect& rect,
                                          int z = 0, int tag = -1) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return nullptr;
    sprite->setPreferredSize(rect.size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    parent->addChild(sprite, z, tag);
    return sprite;
}

}  // namespace panel_pieces
