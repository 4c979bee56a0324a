/*
 * Checks that a fade run on the home content node dims a sprite inside a batch node exactly as
 * much as a plain sprite beside it. One sprite sits directly under the content, the other one
 * level deeper in the batch, and a single one-second fade is read once halfway and once past its
 * end.
 */
#include "world/HomeContentLayer.h"

#include <gtest/gtest.h>

#include "engine/core/ActionInterval.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"
#include "ui/HomeViewTypes.h"

namespace {

using HomeContentLayerTest = engine::test::HeadlessRuntime;

TEST_F(HomeContentLayerTest, FadeReachesTheBatchSpritesOnceAndTheOtherPiecesAlike) {
    engine::test::writePicture(writablePath() + "sheet.png", 8, 8, {255, 255, 255, 255});
    HomeContentLayer* content = HomeContentLayer::create();
    content->setCascadeOpacityEnabled(true);
    scene()->addChild(content);
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(writablePath() + "sheet.png");
    ASSERT_NE(batch, nullptr);
    content->addChild(batch, 0, home_view::kBatch);
    engine::Sprite* inBatch = engine::Sprite::createWithTexture(batch->getTexture());
    batch->addChild(inBatch);
    engine::Sprite* label = engine::Sprite::createWithTexture(batch->getTexture());
    content->addChild(label);

    content->runAction(engine::FadeOut::create(1));
    stepSeconds(0.5);
    // Half of 255 is about 127, and the band of 100 to 155 allows for frame rounding. A fade
    // applied twice on the way through the batch would leave about 64 there.
    const std::uint8_t half = content->getDisplayedOpacity();
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 155);
    EXPECT_EQ(inBatch->getDisplayedOpacity(), half);
    EXPECT_EQ(label->getDisplayedOpacity(), half);
    stepSeconds(0.6);
    EXPECT_EQ(inBatch->getDisplayedOpacity(), 0);
    EXPECT_EQ(label->getDisplayedOpacity(), 0);
}

}  // namespace
