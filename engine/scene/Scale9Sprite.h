#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A nine-slice picture: corners keep their size, edges stretch along one axis, the centre both.
// The cap insets are the centre piece's rectangle within the picture (pixels from its top-left);
// by default the middle third. The content size (or preferred size) is the drawn size.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    ~Scale9Sprite() override;

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return rect_.size; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Scale9Sprite() = default;
    bool initWith(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    Texture2D* texture_ = nullptr;
    Rect rect_;
    Rect capInsets_;
};

}  // namespace engine
