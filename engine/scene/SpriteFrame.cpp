/*
 * Builds frames that retain their texture until they are destroyed and offer no setters, so
 * several sprites can share one.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

// The original size equals the rectangle and the offset is zero, so a sprite shows the picture
// without any shift.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Point offset,
                                 Size originalSize) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = retained(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    releaseAndClear(texture_);
}

}  // namespace engine
