/*
 * Draws a picture as a grid of three by three pieces so that it can be resized without distorting
 * its corners. The create functions find a texture and a rectangle on it and pass them to
 * initWith(), which stores them and sets the cap insets and the first size. draw() works out the
 * grid anew from the insets and the current content size, so later changes to either need no
 * further update. All visible pieces go to the renderer in one call.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/QuadHelpers.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    // The texture is fetched here only to learn its size, so that the whole picture can be passed
    // on. The empty insets select the default middle third.
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    return create(file, Rect(Point(), texture->getContentSize()), Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    auto* sprite = new Scale9Sprite();
    if (!sprite->initWith(texture, rect, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // Rotated atlas frames are not sliced: the game's nine-slice pictures are plain files.
    if (!frame || frame->isRotated())
        return nullptr;
    auto* sprite = new Scale9Sprite();
    if (!sprite->initWith(frame->getTexture(), frame->getRect(), Rect())) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    // An unknown name that yields no frame is covered by the null check in
    // createWithSpriteFrame().
    return createWithSpriteFrame(SpriteFrameCache::getInstance().spriteFrameByName(name));
}

Scale9Sprite::~Scale9Sprite() {
    releaseAndClear(texture_);
}

bool Scale9Sprite::initWith(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    // Refuses before a reference to the texture is taken. An empty picture has no pieces to cut.
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0 || !Node::init())
        return false;
    texture_ = retained(texture);
    rect_ = rect;
    setAnchorPoint(Point(0.5f, 0.5f));
    // rect_ has to be set before this, because the insets are measured against its size.
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size s = rect_.size;
    Rect centre = insets;
    // Insets without an area mean the default: a 30 x 60 picture gets the centre (10, 20, 10, 20).
    if (centre.size.width <= 0 || centre.size.height <= 0)
        centre = Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
    // Keep the centre inside the picture.
    const float x0 = std::clamp(centre.getMinX(), 0.0f, s.width),
                x1 = std::clamp(centre.getMaxX(), x0, s.width);
    const float y0 = std::clamp(centre.getMinY(), 0.0f, s.height),
                y1 = std::clamp(centre.getMaxY(), y0, s.height);
    // After the clamps 0 <= x0 <= x1 <= width holds, and likewise for y, so no corner or edge has
    // a negative size. In a 40 pixel wide picture, insets from x 20 with width 30 are cut to
    // 20..40, which leaves a right column of width 0.
    capInsets_ = Rect(x0, y0, x1 - x0, y1 - y0);
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !texture_)
        return;
    const Size size = getContentSize();
    // Source columns and rows in texture pixels (top-down), destination columns and rows in node
    // units (bottom-up); corners shrink together when the drawn size is smaller than they are.
    const float left = capInsets_.getMinX(), right = rect_.size.width - capInsets_.getMaxX();
    const float top = capInsets_.getMinY(), bottom = rect_.size.height - capInsets_.getMaxY();
    // With corners of 10 on both sides and a drawn width of 10, sx is 10 / 20 = 0.5. The columns
    // then lie at 0, 5, 5 and 10, so the corners meet and the middle column vanishes. The test for
    // a positive sum keeps the division away from zero.
    const float sx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    const float sy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    const float srcX[4] = {0, left, capInsets_.getMaxX(), rect_.size.width};
    const float srcY[4] = {0, top, capInsets_.getMaxY(), rect_.size.height};
    const float dstX[4] = {0, left * sx, size.width - right * sx, size.width};
    // Runs from the top down to 0 so that the same row index means the same strip in source and
    // destination. A 30 x 30 picture with default insets drawn at 100 x 50 gets columns at 0, 10,
    // 90, 100 and rows at 50, 40, 10, 0.
    const float dstY[4] = {size.height, size.height - top * sy, bottom * sy, 0};
    const Color3B c = getDisplayedColor();
    const Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    V2F_C4B_T2F_Quad pieces[9];
    std::size_t count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect source(rect_.origin.x + srcX[col], rect_.origin.y + srcY[row],
                              srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            // The next entry is the lower edge, because the destination rows descend.
            const Rect area(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]);
            // Pieces without an area in the picture or on screen are left out, so count can be
            // below nine.
            if (source.size.width <= 0 || source.size.height <= 0 || area.size.width <= 0 ||
                area.size.height <= 0) {
                continue;
            }
            pieces[count++] = quads::transformed(
                quads::textured(area, texture_->getContentSize(), source, false, false, false, color),
                nodeToWorld);
        }
    }
    renderer->drawQuads(texture_, nullptr, blend::kAlphaNonPremultiplied, pieces, count);
}

}  // namespace engine
