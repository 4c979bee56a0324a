/*
 * Covers a sprite's three extras: finding its picture by name, turning grey, and shrinking while
 * pressed. Creation is checked against the frame cache and the picture files. Greying is checked
 * through the shader program and also through drawn pixels, which needs a GL context. Press
 * feedback runs as a timed action, so those checks step frames before they read the scale.
 */
#include "ui/CustomerSprite.h"

#include <gtest/gtest.h>

#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/ui/UiFixture.h"

namespace {

class CustomerSpriteTest : public ui::test::UiFixture {};

TEST_F(CustomerSpriteTest, HomeNamesLoadTheAtlasOnFirstUse) {
    writeHomeAtlas();
    // The frame must be absent beforehand; otherwise the lookup after create would not prove that
    // create loaded the atlas.
    ASSERT_EQ(engine::SpriteFrameCache::getInstance().spriteFrameByName("ui/home/001050.png"), nullptr);
    CustomerSprite* badge = CustomerSprite::create("ui/home/001050.png");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getContentSize(), engine::Size(36, 36));
    EXPECT_NE(engine::SpriteFrameCache::getInstance().spriteFrameByName("ui/home/001050.png"), nullptr);

    // Other names: the image file, then a cached frame, else nothing.
    writeArt("ui/dialog/a.png", 20, 10);
    CustomerSprite* file = CustomerSprite::create("ui/dialog/a.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), engine::Size(20, 10));
    // No picture file is written under this name, so only the frame cache can supply it.
    engine::SpriteFrameCache::getInstance().addSpriteFrame(badge->displayFrame(), "cached");
    ASSERT_NE(CustomerSprite::create("cached"), nullptr);
    // The atlas is already loaded here, so a home name that it lacks gives null.
    EXPECT_EQ(CustomerSprite::create("ui/home/none.png"), nullptr);
    EXPECT_EQ(CustomerSprite::create("ui/none.png"), nullptr);
    ASSERT_NE(CustomerSprite::create("ui/dialog/a.png", engine::Rect(0, 0, 5, 5)), nullptr);
    EXPECT_EQ(CustomerSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(CustomerSpriteTest, GreyingTwiceThenRestoringOnceRestoresTheStandardShader) {
    writeArt("ui/dialog/a.png", 20, 10);
    CustomerSprite* sprite = CustomerSprite::create("ui/dialog/a.png");
    ASSERT_NE(sprite, nullptr);
    engine::GLProgram* standard =
        engine::ShaderCache::getInstance().programForKey(engine::ShaderCache::kPositionTextureColor);
    EXPECT_EQ(sprite->getShaderProgram(), standard);
    sprite->setGray(true);
    engine::GLProgram* grey = sprite->getShaderProgram();
    EXPECT_NE(grey, standard);
    // A repeated call must not take the grey program as the one to return to, or the single
    // setGray(false) below would leave the sprite grey.
    sprite->setGray(true);
    EXPECT_EQ(sprite->getShaderProgram(), grey);  // unchanged, not a second program
    sprite->setGray(false);
    EXPECT_FALSE(sprite->isGray());
    EXPECT_EQ(sprite->getShaderProgram(), standard);
}

TEST_F(CustomerSpriteTest, GreySpriteDrawsItsLuminance) {
    if (!startDrawing())
        GTEST_SKIP() << "no offscreen GL context";
    engine::test::writePicture(writablePath() + "red.png", 40, 40, {255, 0, 0, 255});
    CustomerSprite* sprite = CustomerSprite::create("red.png");
    sprite->setPosition(100, 100);
    sprite->setColor({0, 255, 0});  // the sprite's own tint is not applied while grey
    scene()->addChild(sprite);
    sprite->setGray(true);
    stepFrames(1);
    // The product is about 76, or 0x4C, and it is the same in all three channels. The tolerance of
    // 2 allows for rounding.
    EXPECT_TRUE(engine::test::colorNear(pixelAt(100, 100), 0x4C4C4CFF, 2));  // 0.299 x 255
    sprite->setGray(false);
    stepFrames(1);
    // Red times a green tint is 0 in every channel, so black shows that the tint is applied again;
    // without it the pixel would be red.
    EXPECT_TRUE(engine::test::colorNear(pixelAt(100, 100), 0x000000FF));  // red tinted green
}

TEST_F(CustomerSpriteTest, PressFeedbackReturnsToTheRestingScale) {
    writeArt("ui/dialog/a.png", 20, 10);
    CustomerSprite* sprite = CustomerSprite::create("ui/dialog/a.png");
    scene()->addChild(sprite);
    sprite->setScale(2);
    sprite->selected();
    stepFrames(1);
    // If this call took the half-shrunk scale as the resting one, the press would end below 2 x
    // 0.8 = 1.6 and the release would not get back to 2.
    sprite->selected();  // mid-press: the resting scale stays 2
    stepFrames(5);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.6f);
    sprite->unselected();
    stepFrames(5);
    EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);

    sprite->setVisible(false);
    // A hidden sprite ignores the press and keeps its scale.
    sprite->selected();
    stepFrames(5);
    EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);

    // A release without a press leaves the sprite as it is.
    CustomerSprite* fresh = CustomerSprite::create("ui/dialog/a.png");
    scene()->addChild(fresh);
    fresh->unselected();
    stepFrames(5);
    EXPECT_FLOAT_EQ(fresh->getScale(), 1.0f);
}

}  // namespace
