/*
 * Creates sprites from files, textures or cached frames, and switches their grey and pressed
 * looks. The factories end in make, which owns the new object until it is either autoreleased or,
 * after a failed initialisation, released. Null textures and frames are turned away before that,
 * so a failed lookup can be passed straight on and comes out as a null sprite.
 */
#include "ui/CustomerSprite.h"

#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

template <typename Init>
CustomerSprite* CustomerSprite::make(Init init) {
    auto* sprite = new CustomerSprite();
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CustomerSprite* CustomerSprite::create() {
    return make([](CustomerSprite* s) { return s->init(); });
}

engine::SpriteFrame* CustomerSprite::homeFrame(const std::string& name) {
    // The folder may stand anywhere in the name, not just at its start.
    if (name.find(kHomeFolder) == std::string::npos)
        return nullptr;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The atlas is requested only on a miss, then the lookup is repeated; a name the atlas lacks
    // asks for the load again on every call.
    if (!frames.spriteFrameByName(name))
        frames.addSpriteFramesWithFile(kHomeAtlas);
    return frames.spriteFrameByName(name);
}

CustomerSprite* CustomerSprite::create(const std::string& name) {
    if (engine::SpriteFrame* frame = homeFrame(name))
        return createWithSpriteFrame(frame);
    // The file is tried before the cached frames, so when both exist under one name the file wins.
    if (CustomerSprite* sprite = make([&](CustomerSprite* s) { return s->initWithFile(name); }))
        return sprite;
    return createWithSpriteFrameName(name);
}

CustomerSprite* CustomerSprite::create(const std::string& file, const engine::Rect& rect) {
    return createWithTexture(engine::TextureCache::getInstance().addImage(file), rect);
}

CustomerSprite* CustomerSprite::createWithTexture(engine::Texture2D* texture) {
    if (!texture)
        return nullptr;
    return createWithTexture(texture, engine::Rect(engine::Point(), texture->getContentSize()));
}

CustomerSprite* CustomerSprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    if (!texture)
        return nullptr;
    return make([&](CustomerSprite* s) { return s->initWithTexture(texture, rect); });
}

CustomerSprite* CustomerSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    return make([&](CustomerSprite* s) { return s->initWithSpriteFrame(frame); });
}

CustomerSprite* CustomerSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::getInstance().spriteFrameByName(name));
}

void CustomerSprite::setGray(bool gray) {
    // Keeps repeated calls from creating another grey program or resetting the shader.
    if (gray_ == gray)
        return;
    gray_ = gray;
    setShaderProgram(gray ? engine::ShaderCache::createGreyProgram() : nullptr);
}

void CustomerSprite::selected() {
    if (isVisible())
        press_.press(this, false);
}

void CustomerSprite::unselected() {
    if (isVisible())
        press_.release(this);
}
