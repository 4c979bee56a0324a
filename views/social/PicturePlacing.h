#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

// Placing pictures on the social windows: a picture added at a point by one of its corners.
namespace picture_placing {

// The picture, anchored at the point (by default its lower-left corner), added to the parent; null
// when the file cannot be read.
inline engine::Sprite* addPicture(engine::Node* parent, const std::string& file, const engine::Point& at,
                                  int z = 0, const engine::Point& anchor = {0, 0}) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace picture_placing
