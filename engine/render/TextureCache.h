#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;
class Image;

// Textures by key (the resolved path of their image file, or a key the caller chose). The cache
// holds one reference to each texture.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Loads (once) the image file; null when it cannot be found or decoded. A small picture is drawn
    // from a shared page (TexturePageCache) unless paging is off.
    Texture2D* addImage(const std::string& path);
    // Adds a decoded image under a key (an existing texture of that key is returned instead); it
    // stays single.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops the textures that nothing but the cache holds (memory warnings).
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    // A file name's full path through the file utilities' search paths.
    static std::string fullPathFor(const std::string& path);

private:
    TextureCache() = default;

    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine
