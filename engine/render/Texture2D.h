#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

// An RGBA texture. It keeps its decoded pixels, so sizes and pixel reads work without a GL
// context, and uploads itself to GL the first time it is bound while a context exists.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);  // auto-released; null for an empty image
    // A texture that lives only in GL (render targets); created with a context.
    static Texture2D* createRenderTarget(int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const Image& getImage() const { return image_; }
    bool hasPixels() const { return !image_.empty(); }

    // Replaces a w x h block at (x, y), counted from the top-left pixel; rgba holds w*h*4 bytes.
    // Parts outside the texture are cut off.
    void updateSubImage(int x, int y, int w, int h, const std::uint8_t* rgba);

    // Linear (anti-aliased, the default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return antiAlias_; }

    // Uploads if needed and binds to unit 0; false without a context.
    bool bind();
    unsigned getName();  // GL name (uploads first); 0 without a context
    void contextLost();

    // Key under which the texture cache holds it (empty when not cached).
    const std::string& getCacheKey() const { return cacheKey_; }
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }

private:
    Texture2D() = default;
    bool upload();
    void applyFilter();

    Image image_;
    int width_ = 0;
    int height_ = 0;
    unsigned name_ = 0;
    bool antiAlias_ = true;
    bool renderTarget_ = false;
    std::string cacheKey_;
};

}  // namespace engine
