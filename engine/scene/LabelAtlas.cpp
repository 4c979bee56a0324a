/*
 * Turns a string into textured quads cut from a grid image, one for each byte the grid covers.
 * Creation and setString both end in relayout, which rebuilds the quads and the content size.
 * Drawing reuses those quads and tints them with the current displayed colour and opacity, so a
 * colour change needs no new layout.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/QuadHelpers.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    Texture2D* texture = TextureCache::getInstance().addImage(charMapFile);
    // Relayout divides by the cell size and trusts these checks: neither divisor is zero, and at
    // least one column and one row fit in the image.
    if (!texture || itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->getPixelsWide() ||
        itemHeight > texture->getPixelsHigh() || !Node::init()) {
        return false;
    }
    assignRetained(texture_, texture);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startCharMap;
    text_ = text;
    relayout();
    return true;
}

LabelAtlas::~LabelAtlas() {
    releaseAndClear(texture_);
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void LabelAtlas::relayout() {
    glyphs_.clear();
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed. A skipped byte still
        // leaves a gap one cell wide, because x comes from i and not from the number of quads.
        const int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || index >= columns * rows)
            continue;
        // With 16 columns, index 18 is column 2 of row 1, so the cell starts at x = 2w, y = h.
        const Rect cell(static_cast<float>(index % columns) * w, static_cast<float>(index / columns) * h, w,
                        h);
        glyphs_.push_back(quads::textured(Rect(static_cast<float>(i) * w, 0, w, h),
                                          texture_->getContentSize(), cell, false, false, false, {}));
    }
    setContentSize(Size(static_cast<float>(text_.size()) * w, h));
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Color3B c = getDisplayedColor();
    quads::drawTinted(renderer, texture_, glyphs_, Color4B{c.r, c.g, c.b, getDisplayedOpacity()},
                      nodeToWorld);
}

}  // namespace engine
