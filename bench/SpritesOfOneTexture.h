#pragma once

// Sprites of one small texture spread over the 960 x 640 screen: the renderer's best case, every quad
// in one draw call, against which the benchmarks weigh a frame of many pictures.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace bench {

// Adds count sprites of one 32 x 32 texture to the node; the texture is theirs alone (not cached).
inline void addSpritesOfOneTexture(engine::Node* parent, int count) {
    engine::Image image(32, 32);
    image.fillRect(0, 0, 32, 32, 90, 160, 255, 255);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(
            engine::Point(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640)));
        parent->addChild(sprite);
    }
}

}  // namespace bench
