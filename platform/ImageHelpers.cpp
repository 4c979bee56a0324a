/*
 * Joins two sprites side by side by drawing them into an off-screen target and making a new sprite
 * from the resulting image. Each sprite is moved for its draw and restored straight after, so the
 * caller's scene is unchanged.
 */
#include "platform/ImageHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Draws the sprite into the target with its lower left corner at x, then puts it back as it was.
void drawAt(engine::RenderTexture* target, engine::Sprite* sprite, float x) {
    engine::Point position = sprite->getPosition();
    engine::Point anchor = sprite->getAnchorPoint();
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({x, 0});
    target->drawNode(sprite);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
}

}  // namespace

engine::Sprite* addTwoImageToOne(engine::Sprite* first, engine::Sprite* second) {
    if (!first || !second)
        return nullptr;
    engine::Size a = first->getContentSize();
    engine::Size b = second->getContentSize();
    // Rounded up so that a fractional edge is not cut off: widths 10.5 and 20.2 give 31 pixels.
    int width = static_cast<int>(std::ceil(a.width + b.width));
    int height = static_cast<int>(std::ceil(std::max(a.height, b.height)));
    if (width <= 0 || height <= 0)
        return nullptr;
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (!target)
        return nullptr;
    target->beginWithClear(0, 0, 0, 0);
    drawAt(target, first, 0);
    // The second picture starts at the first one's exact, unrounded width.
    drawAt(target, second, a.width);
    target->end();
    // The image is taken after end(), when both draws are complete.
    engine::Texture2D* texture = engine::Texture2D::createWithImage(target->newImage());
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}
