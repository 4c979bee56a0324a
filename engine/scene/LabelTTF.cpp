/*
 * Shows text as a sprite whose texture is rendered from a font. Changes to text or style go
 * through relayout, which measures at once but only marks the texture as stale. The first draw
 * after that rasterizes, then the sprite draws as usual, so several changes between two draws cost
 * one rendering.
 */
#include "engine/scene/LabelTTF.h"

#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, {fontName, fontSize, dimensions, hAlignment, vAlignment})) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const TextDefinition& definition) {
    // The sprite starts without a texture; the first draw with a renderer supplies it.
    if (!initWithTexture(nullptr, Rect()))
        return false;
    text_ = text;
    definition_ = definition;
    relayout();
    return true;
}

// Measuring here keeps the content size right for callers that position the label before it is
// drawn. Text and definition must be stored before this call, since both are read from the
// members.
void LabelTTF::relayout() {
    textureDirty_ = true;
    setContentSize(FontRasterizer::getInstance().measure(text_, definition_));
}

// Setting the same text again keeps the current texture. The style setters have no such check and
// mark it stale even for an equal value.
void LabelTTF::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    definition_.fontName = fontName;
    relayout();
}

void LabelTTF::setFontSize(float size) {
    definition_.fontSize = size;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    definition_.dimensions = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    definition_.hAlignment = alignment;
    relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    definition_.vAlignment = alignment;
    relayout();
}

void LabelTTF::rasterize() {
    textureDirty_ = false;
    // Saved before the texture is swapped, so the size from relayout can be put back afterwards.
    const Size size = getContentSize();
    Image image = FontRasterizer::getInstance().render(text_, definition_);
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    setTexture(texture);
    // The texture covers whole pixels; the node keeps the measured size.
    setContentSize(size);
}

void LabelTTF::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // Returning before the stale check leaves the flag set, so without a renderer no text is
    // rasterized.
    if (!renderer)
        return;
    if (textureDirty_)
        rasterize();
    Sprite::draw(renderer, nodeToWorld);
}

}  // namespace engine
