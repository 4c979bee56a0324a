/*
 * Keeps loaded textures alive under string keys, so a picture is decoded once and then shared.
 * Loading by path stores the texture under its resolved path; lookups try the key as given and
 * resolve it only on a miss. The pointers handed out are borrowed, so a caller that keeps one must
 * retain it. Each removal takes the entry out of the map first, then clears the texture's key and
 * drops the cache's reference, which may destroy the texture.
 */
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TexturePageCache.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    // Never destroyed: textures released during static destruction still reach it.
    static TextureCache* cache = [] {
        auto* created = new TextureCache();
        Director::getInstance()->addCachePurger([created] { created->removeUnusedTextures(); });
        return created;
    }();
    return *cache;
}

std::string TextureCache::fullPathFor(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty())
        return nullptr;
    // The name is resolved once: every resolution asks the file system along the search paths.
    auto it = textures_.find(path);
    if (it != textures_.end())
        return it->second;
    const std::string fullPath = fullPathFor(path);
    it = textures_.find(fullPath);
    if (it != textures_.end())
        return it->second;
    Image image;
    if (!image.initWithFile(fullPath))
        return nullptr;
    // The key overload does the retaining and the map entry. Its result is null when the image
    // gives no texture, which addTexture accepts by returning false.
    Texture2D* texture = addImage(image, fullPath);
    // Pictures loaded by name share pages where they are small.
    TexturePageCache::getInstance().addTexture(texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (Texture2D* cached = textureForKey(key))
        return cached;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture)
        return nullptr;
    // createWithImage returns an auto-released texture and the map holds plain pointers, so this
    // retain is what keeps the entry valid.
    texture->retain();
    texture->setCacheKey(key);
    textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end())
        it = textures_.find(fullPathFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end())
        it = textures_.find(fullPathFor(key));
    if (it == textures_.end())
        return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->setCacheKey({});
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->setCacheKey({});
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    // Collected first and released after the walk, so nothing that a texture's destruction sets
    // off can change the map under the iterator.
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture2D* texture : unused) {
        texture->setCacheKey({});
        texture->release();
    }
}

void TextureCache::removeAllTextures() {
    // Moved into a local map, so the cache is already empty while the textures are being released.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : textures) {
        texture->setCacheKey({});
        texture->release();
    }
}

}  // namespace engine
