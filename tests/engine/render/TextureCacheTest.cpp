/*
 * Checks that the shared texture cache hands back the same texture for a repeated path or key,
 * drops entries on request and answers null for unusable input. The tests work on one singleton,
 * so the fixture empties it after each of them and then drains the autorelease pool, which can
 * still hold references to textures the cache has let go.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void TearDown() override {
        cache.removeAllTextures();
        AutoreleasePool::current().drain();
    }
    TextureCache& cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsAFileOnceAndGivesSizesWithoutGL) {
    Image image(12, 7);
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("cache.png");
    ASSERT_TRUE(image.saveToFile(path));
    Texture2D* first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(12, 7));
    EXPECT_EQ(cache.addImage(path), first);
    EXPECT_EQ(cache.textureForKey(path), first);
    cache.removeTextureForKey(path);
    EXPECT_EQ(cache.textureForKey(path), nullptr);
}

TEST_F(TextureCacheTest, DecodedImageUnderAKeyAndRemoval) {
    Image image(2, 2);
    Texture2D* texture = cache.addImage(image, "mem@key");
    ASSERT_NE(texture, nullptr);
    // Draining leaves the cache's reference as the only one, so the retain makes the count exactly
    // 2 and removeTexture brings it down to the test's own 1.
    AutoreleasePool::current().drain();
    texture->retain();
    EXPECT_EQ(cache.addImage(Image(5, 5), "mem@key"), texture);  // existing key wins
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    cache.removeTexture(texture);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    texture->release();
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNobodyElseHolds) {
    Texture2D* kept = cache.addImage(Image(2, 2), "kept");
    cache.addImage(Image(2, 2), "dropped");
    AutoreleasePool::current().drain();
    kept->retain();
    // By now "kept" has two references, the cache's and the test's, while "dropped" has just the
    // cache's and is therefore the one purged.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("kept"), kept);
    EXPECT_EQ(cache.textureForKey("dropped"), nullptr);
    kept->release();
}

TEST_F(TextureCacheTest, MissingOrCorruptFilesGiveNull) {
    EXPECT_EQ(cache.addImage("/nonexistent.png"), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.addImage(Image(), "empty"), nullptr);
}

TEST_F(TextureCacheTest, SubImageUpdateIsClippedToTheTexture) {
    Texture2D* texture = cache.addImage(Image(4, 4), "sub");
    std::vector<std::uint8_t> block(3 * 3 * 4, 255);
    // The 3x3 block placed at (2, 2) would reach column and row 4, past the 4x4 texture, so only
    // columns and rows 2 to 3 are written and (1, 1) stays 0.
    texture->updateSubImage(2, 2, 3, 3, block.data());
    EXPECT_EQ(texture->getImage().pixelAt(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(texture->getImage().pixelAt(1, 1), 0u);
}

}  // namespace
}  // namespace engine
