#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

std::string atlasOfFormat(const std::string& format) {
    return "<plist><dict><key>frames</key><dict><key>a.png</key><dict>"
           "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
           "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><real>" +
           format + "</real></dict></dict></plist>";
}

class SpriteFrameCacheTest : public test::HeadlessRuntime {};

TEST_F(SpriteFrameCacheTest, AFormatNumberNoIntegerHoldsIsRefused) {
    Texture2D* sheet = Texture2D::createWithImage(Image(16, 16));
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithContents(atlasOfFormat("2"), sheet));
    EXPECT_NE(cache.spriteFrameByName("a.png"), nullptr);
    for (const char* format : {"8.9e15", "-8.9e15", "nan", "-1", "4"}) {
        cache.removeSpriteFrames();
        EXPECT_FALSE(cache.addSpriteFramesWithContents(atlasOfFormat(format), sheet)) << format;
        EXPECT_EQ(cache.count(), 0u) << format;
    }
}

}  // namespace
}  // namespace engine
