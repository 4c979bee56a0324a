#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class TexturePage;

// An RGBA texture. It keeps its decoded pixels, so sizes and pixel reads work without a GL
// context, and uploads itself to GL the first time it is bound while a context exists. A small
// picture may be drawn from a shared page (TexturePageCache): its size, pixels and texture
// coordinates stay its own, and drawing maps them onto the page.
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

    // Linear (anti-aliased, the default) or nearest filtering. Nearest filtering takes a paged
    // texture off its page: a page filters all its pictures alike.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return antiAlias_; }

    // Uploads if needed and binds what it is drawn from to unit 0; false without a context.
    bool bind();
    unsigned getName();  // GL name of what it is drawn from (uploads first); 0 without a context
    void contextLost();
    bool isRenderTarget() const { return renderTarget_; }

    // The texture that draws this one's picture: its page, or itself.
    Texture2D* getDrawnTexture() { return page_ ? pageTexture() : this; }
    bool isPaged() const { return page_ != nullptr; }
    // Where the picture lies on its page, in page pixels (origin top-left); empty when single.
    const Rect& getPageRect() const { return pageRect_; }
    // Texture coordinates of this texture (0 to 1 over its picture) on what draws it.
    void mapToDrawn(float& u, float& v) const;
    // Takes the texture off its page, for callers that draw it with their own filtering or read it
    // back from GL; nothing for a single texture.
    void keepApart();
    // A paged copy of the w x h block at (x, y) of a single texture's pixels, with a pixel of what
    // surrounds it so filtering at the block's edge samples what this texture would: parts of a large
    // sheet drawn among paged pictures. Made once per block and kept while this texture lives; null
    // when the block cannot be paged or paging is off. origin receives where the copy starts.
    Texture2D* pagedPart(int x, int y, int w, int h, Point& origin);

    // Key under which the texture cache holds it (empty when not cached).
    const std::string& getCacheKey() const { return cacheKey_; }
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }

private:
    friend class TexturePageCache;

    Texture2D() = default;
    bool upload();
    void applyFilter();
    Texture2D* pageTexture() const;

    Image image_;
    int width_ = 0;
    int height_ = 0;
    unsigned name_ = 0;
    bool antiAlias_ = true;
    bool renderTarget_ = false;
    std::string cacheKey_;
    TexturePage* page_ = nullptr;  // owned by the page cache, which frees it only when it is empty
    Rect pageRect_;
    struct Part {
        int x, y, w, h;  // the block asked for
        Point origin;
        Texture2D* texture;  // retained; null when the block could not be paged
    };
    std::vector<Part> parts_;
};

}  // namespace engine
