#pragma once

#include "engine/render/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    // Window-sized by default.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;

private:
    BlendFunc blend_ = blend::kAlphaNonPremultiplied;
};

}  // namespace engine
