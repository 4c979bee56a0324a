#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture that a sprite shows. The rectangle is in texture pixels (origin
// top-left); a rotated frame is stored turned a quarter clockwise on the sheet. offset moves the
// trimmed picture from the centre of the untrimmed original of originalSize.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Point offset,
                               Size originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Point getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace engine
