/*
 * Decodes embedded images into textures and shares them by key. A take looks in the cache first,
 * then filters by name, header size and decoder before it creates a texture. A release finds the
 * key through a reverse map and erases both entries while the texture still exists. The two maps
 * must change together, and users must give textures back through releaseTexture, because neither
 * map keeps one alive.
 */
#include "runtime/KPXMemTextureCache.h"

#include <algorithm>
#include <cctype>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

bool KPXMemTextureCache::fitsTexture(const unsigned char* bytes, std::size_t length) {
    int width = 0, height = 0;
    if (!engine::Image::readSize(bytes, length, width, height))
        return false;
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

const char* KPXMemTextureCache::imageKind(const std::string& name) {
    std::string lower = name;
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&lower](const char* part) { return lower.find(part) != std::string::npos; };
    // Matches anywhere in the name and the first hit wins: "a.png.tif" counts as PNG.
    if (has(".png"))
        return "PNG";
    if (has(".jpg") || has(".jpeg"))
        return "JPEG";
    if (has(".tif"))
        return "TIFF";
    if (has(".webp"))
        return "WebP";
    return "";
}

bool KPXMemTextureCache::isUndecodableKind(const std::string& name) {
    const std::string kind = imageKind(name);
    return kind == "TIFF" || kind == "WebP";
}

KPXMemTextureCache& KPXMemTextureCache::getInstance() {
    static KPXMemTextureCache cache;
    return cache;
}

engine::Texture2D* KPXMemTextureCache::takeTexture(const unsigned char* bytes, int length,
                                                   const std::string& name, const std::string& sourceKey) {
    std::string key = sourceKey + "@" + name;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second->retain();
        return it->second;
    }
    // The image decoder tells PNG and JPEG apart by their data, whatever the name says.
    engine::Image image;
    // The order matters: a negative length must be caught before the cast turns it into a huge
    // size, and the header is checked before decoding allocates the pixels.
    if (length <= 0 || isUndecodableKind(name) || !fitsTexture(bytes, static_cast<std::size_t>(length)) ||
        !image.initWithData(bytes, static_cast<std::size_t>(length))) {
        return nullptr;
    }
    engine::Texture2D* texture = engine::Texture2D::createWithImage(std::move(image));
    if (!texture)
        return nullptr;
    texture->retain();  // the caller's reference, in place of the auto-released one
    textures_[key] = texture;
    keys_[texture] = key;
    return texture;
}

void KPXMemTextureCache::releaseTexture(engine::Texture2D* texture) {
    if (!texture)
        return;
    // A texture made in this frame still carries the autorelease pool's reference.
    unsigned pooled = engine::AutoreleasePool::current().contains(texture) ? 1 : 0;
    // Taken once and still pooled, a texture counts 2, which equals 1 + 1: this is the last user.
    if (texture->getReferenceCount() == 1 + pooled) {
        auto it = keys_.find(texture);
        if (it != keys_.end()) {
            textures_.erase(it->second);
            keys_.erase(it);
        }
    }
    texture->release();
}
