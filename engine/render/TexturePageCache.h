#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class Texture2D;
class TexturePage;

// Small pictures share texture pages, so sprites of different pictures that follow each other in
// draw order go out in one draw call. A paged texture keeps its own size, pixels and texture
// coordinates; only what it is drawn from changes (Texture2D::getDrawnTexture). A page whose
// pictures are all gone is freed. Main thread only.
class TexturePageCache {
public:
    // Pictures up to this size per side are paged; larger ones (backgrounds, maps) stay single.
    static constexpr int kLargestPicture = 512;
    // The page side where the device draws textures that large, else the small one.
    static constexpr int kPageSide = 2048;
    static constexpr int kSmallPageSide = 1024;

    static TexturePageCache& getInstance();

    // Off: every paged texture is taken off its page (the pages are freed) and textures loaded from
    // now on stay single. On again pages only what loads after.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Moves the texture's picture onto a page; false (the texture stays single) when paging is off,
    // the texture is a render target, already paged or large, or no page can take it.
    bool addTexture(Texture2D* texture);
    // Takes the texture's picture off its page (the texture calls this); an emptied page is freed.
    void removeTexture(Texture2D* texture);

    std::size_t getPageCount() const { return pages_.size(); }
    // The side of new pages: the large one unless a current context draws less.
    static int pageSide();

private:
    TexturePageCache() = default;

    bool enabled_ = true;
    std::vector<std::unique_ptr<TexturePage>> pages_;
    std::unordered_set<Texture2D*> paged_;
};

}  // namespace engine
