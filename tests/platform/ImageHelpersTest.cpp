/*
 * Joins a red and a blue sprite with addTwoImageToOne, draws the result into a render texture and
 * reads pixels back to see where each half landed.
 */
#include "platform/ImageHelpers.h"

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

class ImageHelpersTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        FARM_REQUIRE_GL();
    }
    void TearDown() override {
        // The cache outlives a single test, so its textures go before the runtime is torn down.
        engine::TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
    engine::Sprite* picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        engine::Image image(w, h);
        image.fillRect(0, 0, w, h, r, g, b, 255);
        return engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(std::move(image)));
    }
};

TEST_F(ImageHelpersTest, TwoImagesSideBySide) {
    engine::Sprite* red = picture(30, 20, 255, 0, 0);
    engine::Sprite* blue = picture(10, 40, 0, 0, 255);
    // A position far outside the joined picture shows that the join ignores where its inputs stand
    // and leaves them there.
    red->setPosition({500, 500});
    engine::Sprite* joined = addTwoImageToOne(red, blue);
    ASSERT_NE(joined, nullptr);
    // Widths add up, 30 + 10 = 40, while the height is the larger of 20 and 40.
    EXPECT_EQ(joined->getContentSize().width, 40);
    EXPECT_EQ(joined->getContentSize().height, 40);
    EXPECT_EQ(red->getPosition().x, 500);  // left as it was

    engine::RenderTexture* target = engine::RenderTexture::create(40, 40);
    joined->setAnchorPoint({0, 0});
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(joined);
    target->end();
    engine::Image image = target->newImage();
    // Pixel rows count from the top, so the 20 high red picture, standing on the bottom edge,
    // fills rows 20 to 39.
    EXPECT_TRUE(engine::test::colorNear(image.pixelAt(5, 35), 0xFF0000FF));  // bottom left: red
    EXPECT_TRUE(engine::test::colorNear(image.pixelAt(35, 5), 0x0000FFFF));  // top right: blue
    EXPECT_EQ(image.pixelAt(5, 5) & 0xFF, 0u);                               // above red: clear
    EXPECT_EQ(addTwoImageToOne(red, nullptr), nullptr);
}

}  // namespace
