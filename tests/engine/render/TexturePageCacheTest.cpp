/*
 * Checks how small pictures loaded from files are packed onto shared page textures, and that
 * drawing from a page looks the same as drawing from separate textures. A picture is written to a
 * scratch folder, loaded through the texture cache, and then asked for the texture it is drawn
 * from and its rectangle there. Both caches are singletons, so the fixture restores the paging
 * switch and empties the texture cache after each test. A page lives as long as a picture on it
 * does, which is why page counts are compared only after references are dropped.
 */
#include "engine/render/TexturePageCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePage.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

// A picture of one colour with a differently coloured top-left pixel, so its edges can be told apart.
Image picture(int w, int h, std::uint8_t shade) {
    Image image(w, h);
    image.fillRect(0, 0, w, h, shade, 255 - shade, 128, 255);
    image.setPixel(0, 0, 255, 255, 255, 255);
    return image;
}

class TexturePageCacheTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some tests leave paging off, and the switch belongs to a singleton, so it is put back
        // for the next test.
        pages.setEnabled(true);
        cache.removeAllTextures();
        // Textures still waiting in the pool would keep their places, so the pool is drained
        // before the page count is compared with 0.
        AutoreleasePool::current().drain();
        EXPECT_EQ(pages.getPageCount(), 0u) << "every page freed with its pictures";
    }
    // Saves the picture as a file and loads it by name.
    Texture2D* load(const std::string& name, const Image& image) {
        const std::string path = folder.file(name);
        EXPECT_TRUE(image.saveToFile(path));
        return cache.addImage(path);
    }

    testsupport::ScratchFolder folder;
    TextureCache& cache = TextureCache::getInstance();
    TexturePageCache& pages = TexturePageCache::getInstance();
};

TEST_F(TexturePageCacheTest, SmallPicturesLoadedByNameShareAPageAndKeepTheirOwnSizeAndPixels) {
    Texture2D* a = load("a.png", picture(30, 20, 10));
    Texture2D* b = load("b.png", picture(7, 9, 200));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->isPaged() && b->isPaged());
    EXPECT_EQ(pages.getPageCount(), 1u);
    // Two pictures share a page when both name the same drawn texture, while each keeps its own
    // content size and its own image.
    EXPECT_EQ(a->getDrawnTexture(), b->getDrawnTexture());
    EXPECT_EQ(a->getDrawnTexture()->getPixelsWide(), TexturePageCache::kPageSide);
    EXPECT_EQ(a->getContentSize(), Size(30, 20));
    EXPECT_EQ(a->getImage().pixelAt(0, 0), 0xFFFFFFFFu);

    // On the page: the picture, and its edge pixels repeated once around it.
    const Image& page = a->getDrawnTexture()->getImage();
    const Rect& at = a->getPageRect();
    const int x = static_cast<int>(at.origin.x), y = static_cast<int>(at.origin.y);
    EXPECT_EQ(at.size, Size(30, 20));
    // The white pixel at (0, 0) must show up again to the left, above and diagonally, so that
    // filtering at the edge blends with the picture itself and not with a neighbour.
    for (auto [px, py] : std::vector<std::pair<int, int>>{{0, 0}, {-1, -1}, {-1, 0}, {0, -1}})
        EXPECT_EQ(page.pixelAt(x + px, y + py), 0xFFFFFFFFu) << px << "," << py;
    // The last pixel of a 30x20 picture is (29, 19), so (30, 20) is its repeated corner. One step
    // further, (31, 21), lies beyond the one-pixel border and is still clear.
    EXPECT_EQ(page.pixelAt(x + 30, y + 20), a->getImage().pixelAt(29, 19)) << "bottom-right border";
    EXPECT_EQ(page.pixelAt(x + 31, y + 21), 0u) << "outside the border";

    // Texture coordinates of the picture map onto its rectangle of the page.
    float u = 0.5f, v = 1.0f;
    // The coordinates are changed in place from picture space to page space. Half of width 30 is
    // 15 pixels and the full height is 20, which the page side turns back into pixels below.
    a->mapToDrawn(u, v);
    EXPECT_FLOAT_EQ(u * TexturePageCache::kPageSide, at.origin.x + 15);
    EXPECT_FLOAT_EQ(v * TexturePageCache::kPageSide, at.origin.y + 20);

    // Turned off, every picture is drawn from a texture of its own again.
    pages.setEnabled(false);
    // Switching off acts on textures already loaded: they leave their pages at once, and the
    // emptied page is freed without waiting for a purge.
    EXPECT_EQ(pages.getPageCount(), 0u);
    EXPECT_FALSE(a->isPaged());
    EXPECT_EQ(b->getDrawnTexture(), b);
}

TEST_F(TexturePageCacheTest, LargeKeyedRenderTargetAndUnpagedTexturesStaySingle) {
    struct Case {
        const char* name;
        Texture2D* texture;
    };
    // One pixel over the limit on a single side is enough to keep a picture off the pages, however
    // small its other side is. A width of exactly kLargestPicture, as in "largest.png" below, is
    // still accepted.
    Texture2D* large = load("large.png", picture(TexturePageCache::kLargestPicture + 1, 4, 0));
    Texture2D* keyed = cache.addImage(picture(4, 4, 0), "decoded@key");
    // The switch matters at the moment of loading: "off.png" stays single even though paging is on
    // again when it is examined.
    pages.setEnabled(false);
    Texture2D* off = load("off.png", picture(4, 4, 0));
    pages.setEnabled(true);
    Texture2D* largest = load("largest.png", picture(TexturePageCache::kLargestPicture, 3, 0));
    for (const Case& c : {Case{"large", large}, Case{"keyed", keyed}, Case{"paging off", off}}) {
        ASSERT_NE(c.texture, nullptr) << c.name;
        EXPECT_FALSE(c.texture->isPaged()) << c.name;
        EXPECT_EQ(c.texture->getDrawnTexture(), c.texture) << c.name;
    }
    EXPECT_TRUE(largest && largest->isPaged());
}

TEST_F(TexturePageCacheTest, PurgeFreesEmptiedPagesAndTheirPlacesAreReused) {
    // Textures made elsewhere may already be counted, so the end of the test compares with this
    // starting number instead of 0.
    const std::size_t texturesAtStart = Renderer::getInstance().getTextureCount();
    Texture2D* kept = load("kept.png", picture(40, 40, 1));
    load("dropped.png", picture(40, 40, 2));
    // Without this drain the pool would still hold "dropped.png", and the purge would not see it
    // as unused.
    AutoreleasePool::current().drain();
    kept->retain();
    const Rect keptAt = kept->getPageRect();
    cache.removeUnusedTextures();
    EXPECT_EQ(pages.getPageCount(), 1u) << "the kept picture holds its page";
    Texture2D* again = load("again.png", picture(40, 40, 3));
    EXPECT_EQ(again->getDrawnTexture(), kept->getDrawnTexture()) << "the freed place is taken again";
    // Sharing the page is not enough: the new picture must have taken the place given back, not
    // the one still in use.
    EXPECT_NE(again->getPageRect(), keptAt);

    // The test's own reference goes first, then the cache's, and the drain drops what the pool
    // holds for "again.png". Only then can the page and its GL texture be gone.
    kept->release();
    cache.removeAllTextures();
    AutoreleasePool::current().drain();
    EXPECT_EQ(pages.getPageCount(), 0u);
    EXPECT_EQ(Renderer::getInstance().getTextureCount(), texturesAtStart);
}

TEST_F(TexturePageCacheTest, AFullPageStartsAnotherAndNearestFilteringLeavesThePage) {
    // 512 + 2 border pixels: three a row, nine a page.
    std::vector<Texture2D*> loaded;
    // Pictures 0 to 8 fill the first page, so the tenth, at index 9, is alone on the second one.
    // The checks below rely on that.
    for (int i = 0; i < 10; ++i)
        loaded.push_back(
            load("big" + std::to_string(i) + ".png", picture(512, 512, static_cast<std::uint8_t>(i))));
    EXPECT_EQ(pages.getPageCount(), 2u);
    EXPECT_NE(loaded[0]->getDrawnTexture(), loaded[9]->getDrawnTexture());
    // Filtering is a setting of a whole GL texture, so a picture that wants nearest filtering
    // cannot share one with smoothly filtered neighbours and moves to a texture of its own.
    loaded[9]->setAliasTexParameters();
    EXPECT_FALSE(loaded[9]->isPaged());
    EXPECT_EQ(pages.getPageCount(), 1u) << "its page had no other picture";
}

TEST_F(TexturePageCacheTest, UpdatedPixelsReachThePage) {
    Texture2D* texture = load("patched.png", picture(4, 4, 0));
    // Four bytes for each of 16 pixels, with every byte at 255, give the opaque white expected on
    // the page.
    const std::vector<std::uint8_t> red(4 * 4 * 4, 255);
    texture->updateSubImage(0, 0, 4, 4, red.data());
    const Rect& at = texture->getPageRect();
    const Image& page = texture->getDrawnTexture()->getImage();
    EXPECT_EQ(page.pixelAt(static_cast<int>(at.origin.x) + 3, static_cast<int>(at.origin.y) + 3),
              0xFFFFFFFFu);
    // Column 4 is one past the picture's last column, 3, so this pixel belongs to the border. An
    // update that refreshed just the picture would leave the old colour there and let it bleed in
    // at the edge.
    EXPECT_EQ(page.pixelAt(static_cast<int>(at.origin.x) + 4, static_cast<int>(at.origin.y)), 0xFFFFFFFFu)
        << "and its border";
}

TEST_F(TexturePageCacheTest, PartsOfALargeSheetArePagedWithTheirRealSurroundings) {
    Image sheet(600, 10);
    sheet.fillRect(0, 0, 300, 10, 255, 0, 0, 255);
    sheet.fillRect(300, 0, 300, 10, 0, 0, 255, 255);
    Texture2D* texture = Texture2D::createWithImage(sheet);
    Point origin;
    // The part spans columns 300 to 319 and the sheet goes on at both sides, so one real column is
    // added left and right: width 22, starting at 299. Its rows already cover the sheet's full
    // height, so the height stays 10.
    Texture2D* part = texture->pagedPart(300, 0, 20, 10, origin);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isPaged());
    EXPECT_EQ(origin, Point(299, 0)) << "one pixel more where the sheet goes on";
    EXPECT_EQ(part->getContentSize(), Size(22, 10));
    // Column 0 of the part is column 299 of the sheet, in the red half. Alpha is in the top byte
    // and red in the lowest; repeating the part's own edge would have given blue.
    EXPECT_EQ(part->getImage().pixelAt(0, 5), 0xFF0000FFu) << "the sheet's pixel, not the edge repeated";
    Point again;
    // Asking for the same rectangle again yields the same texture, so callers can ask repeatedly
    // without using up page space.
    EXPECT_EQ(texture->pagedPart(300, 0, 20, 10, again), part) << "made once";
    pages.setEnabled(false);
    // With paging off there is no part to hand out, and the caller gets null even for a rectangle
    // inside the sheet.
    EXPECT_EQ(texture->pagedPart(0, 0, 5, 5, origin), nullptr);
}

TEST(TexturePageTest, PlacesGivenBackJoinIntoTheWholePageAgain) {
    TexturePage page(64);
    std::vector<Rect> places;
    for (auto [w, h] : std::vector<std::pair<int, int>>{{10, 10}, {30, 5}, {5, 30}, {20, 20}, {12, 7}}) {
        // The result is empty when no free area is large enough, so it has to be tested before it
        // is used.
        std::optional<Rect> at = page.reserve(w, h);
        ASSERT_TRUE(at);
        for (const Rect& other : places)
            EXPECT_FALSE(at->intersectsRect(other)) << "places never overlap";
        places.push_back(*at);
    }
    // With its border a 62x62 picture needs 64x64, the whole page, so it fits only while nothing
    // else is placed. A width of 63 would need 65 and can never fit.
    EXPECT_FALSE(page.reserve(62, 62)) << "taken";
    EXPECT_FALSE(page.reserve(63, 1)) << "no room for the border";
    // Places go back in the order they were taken, not in reverse, so joining the free areas must
    // not depend on undoing the last split first.
    for (const Rect& at : places)
        page.giveBack(at);
    EXPECT_EQ(page.getPictureCount(), 0u);
    EXPECT_TRUE(page.reserve(62, 62)) << "the free areas joined again";
}

// Drawn offscreen: pictures of different files go out in one draw call from their page, and look as
// they do from textures of their own, scaled (filtered edges) and flipped too.
TEST_F(TexturePageCacheTest, PagedSpritesDrawInOneCallAndLookAsSingleOnes) {
    FARM_REQUIRE_GL();
    Renderer& renderer = Renderer::getInstance();
    struct Drawn {
        Image frame;
        unsigned drawCalls;
    };
    std::vector<Drawn> drawn;
    // The paged round runs first, so drawn[0] holds the result with pages and drawn[1] the one
    // without.
    for (bool paged : {true, false}) {
        pages.setEnabled(paged);
        std::vector<RefPtr<Sprite>> sprites;
        for (int i = 0; i < 6; ++i) {
            Image image = picture(9 + i, 7, static_cast<std::uint8_t>(40 * i));
            // Row 6 is the last of 7, so the lower border has to repeat transparent pixels;
            // anything else would show as a fringe once the sprite is scaled.
            image.fillRect(0, 6, 9 + i, 1, 0, 0, 0, 0);  // a transparent bottom row
            // Appended piece by piece: gcc 12's -O3 misreads "s" + std::string as an overlapping copy.
            std::string name = "s";
            name += std::to_string(i);
            name += paged ? "p.png" : ".png";
            Sprite* sprite = Sprite::createWithTexture(load(name, image));
            ASSERT_NE(sprite, nullptr);
            sprite->setPosition(Point(20.0f + 30 * i, 30));
            // Odd sprites are enlarged and even ones shrunk, so neighbouring pixels are blended in
            // both directions.
            sprite->setScale(i % 2 ? 2.5f : 0.7f);
            sprite->setFlipX(i == 3);
            sprites.emplace_back(sprite);
        }
        renderer.beginFrame({0.2f, 0.3f, 0.4f, 1});
        for (auto& sprite : sprites)
            sprite->visit(&renderer, AffineTransform::identity());
        renderer.endFrame();
        // Pixels and draw count are taken after endFrame, when the frame has been completed.
        drawn.push_back({renderer.readPixels(0, 0, 220, 60), renderer.getLastFrameDrawCalls()});
        cache.removeAllTextures();
    }
    // Six sprites on one page need no texture change and go out as one batch. With a texture each,
    // the batch breaks at every sprite and six calls are needed.
    EXPECT_EQ(drawn[0].drawCalls, 1u);
    EXPECT_EQ(drawn[1].drawCalls, 6u);
    EXPECT_EQ(drawn[0].frame.getData(), drawn[1].frame.getData()) << "pixel-identical with pages on and off";
}

}  // namespace
}  // namespace engine
