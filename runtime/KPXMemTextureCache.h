#pragma once

#include <string>
#include <unordered_map>

namespace engine {
class Texture2D;
}

// Textures decoded from images embedded in movie-clip files, by key (source key, "@", image name), so
// that stages of one file share one texture. The cache holds no reference. Main thread only.
class KPXMemTextureCache {
public:
    static KPXMemTextureCache& getInstance();

    // The texture of that key, retained for the caller; otherwise the decoded image as a new texture
    // whose single reference the caller owns; null when the bytes cannot be decoded.
    engine::Texture2D* takeTexture(const unsigned char* bytes, int length, const std::string& name,
                                   const std::string& sourceKey);
    // Drops the caller's reference; the last one also removes the texture from the cache.
    void releaseTexture(engine::Texture2D* texture);
    // Images are downloaded content: one whose header claims more than this per side is refused
    // before it is decoded (no device draws a texture that large).
    static constexpr int kMaxTextureSide = 4096;
    static bool fitsTexture(const unsigned char* bytes, std::size_t length);
    // The image kind that an embedded image's name announces ("PNG", "JPEG", "TIFF", "WebP"), or ""
    // when the name says nothing and the data decides.
    static const char* imageKind(const std::string& name);
    // Kinds that files may carry but the image decoder here cannot read.
    static bool isUndecodableKind(const std::string& name);
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, engine::Texture2D*> textures_;
    std::unordered_map<const engine::Texture2D*, std::string> keys_;
};
