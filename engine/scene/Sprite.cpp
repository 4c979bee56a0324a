/*
 * Builds sprites and turns their state into one textured quad. The static creators end in make,
 * which runs an init function and hands back an auto-released sprite or null. Texture rectangle,
 * rotation and untrimmed size pass through setTextureRect, which derives the content size and the
 * corner where the trimmed picture starts. quadInNodeSpace reads that state, so a sprite drawing
 * itself and a batch drawing it produce the same quad.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/QuadHelpers.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

// A sprite whose init fails is deleted directly, because the autorelease pool does not own it yet.
// On success the pool holds the creator's reference, so a caller that keeps the sprite must retain
// it.
template <typename Init>
Sprite* Sprite::make(Init init) {
    auto* sprite = new Sprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return nullptr;
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

// An unknown name comes back from the cache as null, which createWithSpriteFrame turns into a null
// sprite.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().spriteFrameByName(name));
}

Sprite::~Sprite() {
    releaseAndClear(texture_);
    releaseAndClear(program_);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    assignRetained(texture_, texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

// initWithTexture sets up the node, anchor and texture as if the picture were untrimmed;
// setDisplayFrame then applies the frame's offset and original size.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    // Cleared before setTextureRect, which reads it; the old frame's offset would otherwise shift
    // the new picture.
    frameOffset_ = {};
    setTextureRect(texture ? Rect(Point(), texture->getContentSize()) : Rect());
}

// Reads frameOffset_, so callers set that first. Example: a 60 x 40 picture trimmed from 100 x 80
// with offset (5, -3) starts at (5 + 20, -3 + 20) = (25, 17).
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // The trimmed picture sits centred in the untrimmed box, moved by the frame's offset.
    offsetPosition_ = {frameOffset_.x + (untrimmedSize.width - rect.size.width) / 2,
                       frameOffset_.y + (untrimmedSize.height - rect.size.height) / 2};
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    if (frame->getTexture() != texture_)
        assignRetained(texture_, frame->getTexture());
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Null while the sprite has no texture, since a frame cannot be made without one.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(texture_, rect_, rectRotated_, frameOffset_, getContentSize());
}

// Rotation, offset and original size are not compared: two frames with the same texture and
// rectangle count as the same.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

void Sprite::setShaderProgram(GLProgram* program) {
    assignRetained(program_, program);
}

// The standard program is looked up on each call and not stored, so a null program_ keeps meaning
// "standard".
GLProgram* Sprite::getShaderProgram() const {
    return program_ ? program_ : ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
}

V2F_C4B_T2F_Quad Sprite::quadInNodeSpace() const {
    const Color3B color = getDisplayedColor();
    const Rect area(offsetPosition_, rect_.size);
    return quads::textured(area, texture_ ? texture_->getContentSize() : Size(), rect_, rectRotated_, flipX_,
                           flipY_, Color4B{color.r, color.g, color.b, getDisplayedOpacity()});
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // A sprite with a batch node leaves drawing to the batch, which would otherwise put the same
    // quad on screen twice.
    if (!renderer || !texture_ || batchNode_ || rect_.size.width <= 0 || rect_.size.height <= 0)
        return;
    const V2F_C4B_T2F_Quad quad = quads::transformed(quadInNodeSpace(), nodeToWorld);
    renderer->drawQuads(texture_, getShaderProgram(), blend_, &quad, 1);
}

}  // namespace engine
