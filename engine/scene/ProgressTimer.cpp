/*
 * Draws a sprite cut down to the part that a percentage allows. The setters clamp their input to
 * the ranges that the drawing relies on and only store it. Each draw() then asks visibleFraction()
 * for the shown part and scales that one set of fractions twice: to node units for the place on
 * screen and to texture pixels for the picture. The sprite is held by reference but not added as a
 * child, so it serves as the source of texture, colour, flips and opacity, while the timer's own
 * transform places the result.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/QuadHelpers.h"
#include "engine/scene/Sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite)
        return nullptr;
    auto* timer = new ProgressTimer();
    timer->init();
    timer->sprite_ = retained(sprite);
    timer->setAnchorPoint(Point(0.5f, 0.5f));
    timer->setContentSize(sprite->getContentSize());
    timer->autorelease();
    return timer;
}

// Gives back the reference that create() took on the sprite.
ProgressTimer::~ProgressTimer() {
    releaseAndClear(sprite_);
}

void ProgressTimer::setMidpoint(Point midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Point rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleFraction() const {
    const float alpha = percentage_ / 100;
    // Along an axis with rate 1 the bar spans alpha of the sprite around the midpoint; with rate 0
    // it spans the whole axis. It is pushed back inside the sprite where it would stick out.
    float lo[2], hi[2];
    const float mid[2] = {midpoint_.x, midpoint_.y}, rate[2] = {rate_.x, rate_.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Half the bar's length on this axis, as a fraction of the sprite. Rate 0 gives 0.5
        // whatever alpha is, rate 1 gives alpha / 2, and it does not exceed 0.5 because all inputs
        // are clamped.
        const float half = ((1 - rate[axis]) + alpha * rate[axis]) / 2;
        lo[axis] = mid[axis] - half;
        hi[axis] = mid[axis] + half;
        // Pushing back keeps the length. With midpoint x 0, rate x 1 and 25 percent, half is
        // 0.125, so -0.125..0.125 becomes 0..0.25 and the bar grows rightwards from the left edge.
        // With midpoint x 1 the second test turns 0.875..1.125 into 0.75..1.
        if (lo[axis] < 0) {
            hi[axis] -= lo[axis];
            lo[axis] = 0;
        }
        if (hi[axis] > 1) {
            lo[axis] -= hi[axis] - 1;
            hi[axis] = 1;
        }
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = sprite_->getTexture();
    if (!renderer || !texture || percentage_ <= 0)
        return;
    const Rect part = visibleFraction();
    const Size size = getContentSize();
    const Rect& full = sprite_->getTextureRect();
    // The same fractions pick the place and the picture, so the image is revealed and not
    // squeezed. Only y is turned over for the source: a part covering 0..0.25 from the bottom
    // reads texture rows from 0.75 of the height down to the end.
    const Rect area(part.origin.x * size.width, part.origin.y * size.height, part.size.width * size.width,
                    part.size.height * size.height);
    // Texture rows run top-down.
    const Rect source(full.origin.x + part.origin.x * full.size.width,
                      full.origin.y + (1 - part.getMaxY()) * full.size.height,
                      part.size.width * full.size.width, part.size.height * full.size.height);
    // The sprite's own opacity is multiplied with the timer's, so fading either one fades the bar:
    // 128 and 128 give 128 * 128 / 255 = 64.
    const Color3B c = sprite_->getDisplayedColor();
    const V2F_C4B_T2F_Quad quad = quads::transformed(
        quads::textured(
            area, texture->getContentSize(), source, false, sprite_->isFlipX(), sprite_->isFlipY(),
            Color4B{c.r, c.g, c.b,
                    static_cast<std::uint8_t>(sprite_->getOpacity() * getDisplayedOpacity() / 255)}),
        nodeToWorld);
    renderer->drawQuads(texture, nullptr, blend::kAlphaNonPremultiplied, &quad, 1);
}

}  // namespace engine
