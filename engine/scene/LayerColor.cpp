/*
 * Fills a rectangle with one colour, kept as the node's colour and opacity instead of a separate
 * field. The quad is built anew on each draw from the current size and displayed colour, so
 * changes to either show without further work.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/QuadHelpers.h"

namespace engine {

LayerColor* LayerColor::create(Color4B color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // This sets the window size, so the requested size has to be set after it.
    if (!Layer::init())
        return false;
    // The fill colour is the layer's own; its children keep theirs.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    // The colour is split here and joined again in draw: {255, 0, 0, 128} becomes red with opacity
    // 128.
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer)
        return;
    const Color3B c = getDisplayedColor();
    const Size size = getContentSize();
    // No texture is bound, so the unit texture size and unit rectangle merely fill in the texture
    // coordinates.
    const V2F_C4B_T2F_Quad quad =
        quads::transformed(quads::textured(Rect(Point(), size), Size(1, 1), Rect(0, 0, 1, 1), false, false,
                                           false, Color4B{c.r, c.g, c.b, getDisplayedOpacity()}),
                           nodeToWorld);
    renderer->drawQuads(nullptr, nullptr, blend_, &quad, 1);
}

}  // namespace engine
