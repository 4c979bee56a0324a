/*
 * Decides which textures are drawn from shared pages and owns those pages. addTexture reserves a
 * place, copies the pixels there and records page and rectangle in the texture; removeTexture
 * undoes all of it. The texture set holds plain pointers without references, so a paged texture
 * has to be removed before it is destroyed.
 */
#include "engine/render/TexturePageCache.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TexturePage.h"

namespace engine {

TexturePageCache& TexturePageCache::getInstance() {
    // Never destroyed: textures released during static destruction still leave their pages.
    static TexturePageCache* cache = new TexturePageCache();
    return *cache;
}

void TexturePageCache::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        return;
    // Works on a copy because removeTexture erases from paged_, which would invalidate an iterator
    // over it.
    const std::vector<Texture2D*> paged(paged_.begin(), paged_.end());
    for (Texture2D* texture : paged)
        removeTexture(texture);
}

int TexturePageCache::pageSide() {
    // The size limit can be queried only with a current context.
    if (!Renderer::getInstance().hasContext())
        return kPageSide;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest >= kPageSide ? kPageSide : kSmallPageSide;
}

bool TexturePageCache::addTexture(Texture2D* texture) {
    if (!enabled_ || !texture || texture->isPaged() || !texture->hasPixels() || texture->isRenderTarget())
        return false;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    if (width > kLargestPicture || height > kLargestPicture)
        return false;
    // The first page with room, in the order they were made: pictures loaded together stay together.
    TexturePage* page = nullptr;
    std::optional<Rect> where;
    for (auto& candidate : pages_) {
        where = candidate->reserve(width, height);
        if (where) {
            page = candidate.get();
            break;
        }
    }
    if (!page) {
        // A new page joins the list only after it has taken the picture, so a failed reservation
        // leaves no empty page behind.
        auto made = std::make_unique<TexturePage>(pageSide());
        where = made->reserve(width, height);
        if (!where)
            return false;
        page = made.get();
        pages_.push_back(std::move(made));
    }
    page->draw(texture->getImage(), *where);
    texture->page_ = page;
    texture->pageRect_ = *where;
    paged_.insert(texture);
    return true;
}

void TexturePageCache::removeTexture(Texture2D* texture) {
    if (!texture || !texture->page_)
        return;
    TexturePage* page = texture->page_;
    // Gives the place back before the texture forgets its rectangle; the count checked below
    // already reflects it. Freeing the page comes last, once the texture no longer points to it.
    page->giveBack(texture->pageRect_);
    texture->page_ = nullptr;
    texture->pageRect_ = {};
    paged_.erase(texture);
    if (page->getPictureCount() == 0) {
        std::erase_if(pages_, [page](const std::unique_ptr<TexturePage>& p) { return p.get() == page; });
    }
}

}  // namespace engine
