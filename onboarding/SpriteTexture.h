#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "platform/HelperFunctions.h"

// Shows another picture file in a sprite by its texture alone: the sprite keeps its rectangle and
// scale, as the settings windows' check boxes and head pictures expect. False (the sprite untouched)
// for an empty name or a file that cannot be read.
inline bool replaceSpriteTexture(engine::Sprite* sprite, const std::string& file) {
    engine::Texture2D* texture = file.empty() ? nullptr : zelkGetTexture(file);
    if (!sprite || !texture)
        return false;
    sprite->setTexture(texture);
    return true;
}
