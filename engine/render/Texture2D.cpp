/*
 * A texture keeps its pixels in image_ and gets a GL name at the first bind() or getName(), so it
 * can be created without a context and uploaded again after one is lost. While page_ is set, the
 * picture is drawn from a shared page: bind() and getName() go to the page's texture, and
 * mapToDrawn() converts the coordinates. pagedPart() makes small paged copies of regions of a
 * larger picture and remembers them in parts_ until the pixels change.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/render/TexturePage.h"
#include "engine/render/TexturePageCache.h"

namespace engine {

// The result is auto-released, so a caller that keeps it must retain it. An empty image gives
// null.
Texture2D* Texture2D::createWithImage(Image image) {
    if (image.empty())
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.getWidth();
    texture->height_ = image.getHeight();
    texture->image_ = std::move(image);
    Renderer::getInstance().registerTexture(texture);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    Renderer::getInstance().registerTexture(texture);
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    for (Part& part : parts_) {
        if (part.texture)
            part.texture->release();
    }
    keepApart();
    Renderer& renderer = Renderer::getInstance();
    // This may flush quads that still use the texture, and that flush may even upload it, so name_
    // is tested and deleted afterwards.
    renderer.unregisterTexture(this);
    if (name_ && renderer.hasContext()) {
        renderer.forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
}

void Texture2D::updateSubImage(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0)
        return;
    // The block is clipped to the picture. With x = -2 and w = 5, x0 is 0, x1 is 3, and each
    // source row is read from its third pixel, while rows stay w pixels apart.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int cw = x1 - x0;
    // The clipped rows are packed tightly because plain GLES2 has no row length setting for
    // uploads.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(cw) * (y1 - y0) * 4);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* src = rgba + (static_cast<std::size_t>(row - y) * w + (x0 - x)) * 4;
        std::memcpy(&block[static_cast<std::size_t>(row - y0) * cw * 4], src,
                    static_cast<std::size_t>(cw) * 4);
        // Updating the kept image too lets a later upload, after a context loss for example, show
        // the new pixels.
        if (!image_.empty()) {
            std::memcpy(&image_.data()[(static_cast<std::size_t>(row) * width_ + x0) * 4], src,
                        static_cast<std::size_t>(cw) * 4);
        }
    }
    // Paged copies of its parts show the old pixels: they are made again when asked for.
    for (Part& part : parts_) {
        if (part.texture)
            part.texture->release();
    }
    parts_.clear();
    if (page_) {
        // The page keeps a border of the edge pixels: the whole picture goes again.
        page_->draw(image_, pageRect_);
    } else if (name_ && Renderer::getInstance().hasContext()) {
        Renderer::getInstance().bindTextureName(name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, cw, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    }
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    // The filter belongs to a whole GL texture, so nearest filtering on a shared page would change
    // its other pictures too.
    keepApart();
    antiAlias_ = false;
    applyFilter();
}

void Texture2D::applyFilter() {
    if (!name_ || !Renderer::getInstance().hasContext())
        return;
    Renderer::getInstance().bindTextureName(name_);
    const GLint filter = antiAlias_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

bool Texture2D::upload() {
    if (name_)
        return true;
    Renderer& renderer = Renderer::getInstance();
    if (!renderer.hasContext())
        return false;
    glGenTextures(1, &name_);
    renderer.bindTextureName(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null data reserves storage with undefined contents, so a render target has to be cleared or
    // fully drawn before it is sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 renderTarget_ || image_.empty() ? nullptr : image_.getData().data());
    // GLES2 requires clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed even for default settings: GL's initial minifying filter expects mipmaps, and without
    // them the texture would sample as black.
    applyFilter();
    return true;
}

Texture2D* Texture2D::pageTexture() const {
    return page_->getTexture();
}

// A picture 100 pixels wide at x = 50 on a page of side 1000 turns u = 0.5 into (50 + 50) / 1000 =
// 0.1. Off a page the values stay as they are.
void Texture2D::mapToDrawn(float& u, float& v) const {
    if (!page_)
        return;
    const float side = static_cast<float>(page_->getSide());
    u = (pageRect_.origin.x + u * static_cast<float>(width_)) / side;
    v = (pageRect_.origin.y + v * static_cast<float>(height_)) / side;
}

void Texture2D::keepApart() {
    TexturePageCache::getInstance().removeTexture(this);
}

// On success origin tells where the copy starts in this picture. The copy is owned by parts_ and
// released when updateSubImage changes the pixels.
Texture2D* Texture2D::pagedPart(int x, int y, int w, int h, Point& origin) {
    if (!TexturePageCache::getInstance().isEnabled())
        return nullptr;
    for (const Part& part : parts_) {
        if (part.x == x && part.y == y && part.w == w && part.h == h) {
            origin = part.origin;
            return part.texture;
        }
    }
    Part part{x, y, w, h, {}, nullptr};
    // One extra pixel on each side gives linear filtering its true neighbours. In a picture 100
    // wide, x = 10 and w = 20 copy columns 9 to 30, 22 in all; at the picture's edge the border is
    // left out.
    const int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
    const int x1 = std::min(x + w + 1, width_), y1 = std::min(y + h + 1, height_);
    if (!page_ && !image_.empty() && w > 0 && h > 0 && x0 < x1 && y0 < y1) {
        const int cw = x1 - x0;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(cw) * (y1 - y0) * 4);
        for (int row = y0; row < y1; ++row) {
            std::memcpy(&rgba[static_cast<std::size_t>(row - y0) * cw * 4],
                        &image_.getData()[(static_cast<std::size_t>(row) * width_ + x0) * 4],
                        static_cast<std::size_t>(cw) * 4);
        }
        Texture2D* copy = createWithImage(Image(cw, y1 - y0, std::move(rgba)));
        if (copy && TexturePageCache::getInstance().addTexture(copy)) {
            part.texture = retained(copy);
            part.origin = Point(static_cast<float>(x0), static_cast<float>(y0));
        }
    }
    // Failures are stored as well, with a null texture, so the same region is not copied again on
    // each request.
    parts_.push_back(part);
    origin = part.origin;
    return part.texture;
}

bool Texture2D::bind() {
    if (page_)
        return pageTexture()->bind();
    if (!upload())
        return false;
    Renderer::getInstance().bindTextureName(name_);
    return true;
}

unsigned Texture2D::getName() {
    if (page_)
        return pageTexture()->getName();
    upload();
    return name_;
}

// The name died with its context, so it is not deleted through GL; zero makes the next upload()
// create a new one.
void Texture2D::contextLost() {
    name_ = 0;
}

}  // namespace engine
