/*
 * Plays the effects of a generated movie and checks how long their layer stays in the scene. Some
 * effects run once and then take their layer out; the others stay until the owner removes them. A
 * layer whose movie is absent must still leave the scene after a one-pass effect, so that it does
 * not stay for good.
 */
#include "ui/CommandEffectLayer.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/ui/EffectFixture.h"

namespace {

class CommandEffectLayerTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<std::pair<std::string, int>> clips;
        for (int n = 1; n <= 7; ++n)
            clips.emplace_back("star" + std::to_string(n), 10);
        ui::test::writeMovie(writablePath(), CommandEffectLayer::kMovie, clips);
    }
    // The effect is chosen before the layer joins the scene. The caller must hold a reference if
    // it reads the layer after the effect may have removed it.
    CommandEffectLayer* dropEffect(int n) {
        CommandEffectLayer* layer = CommandEffectLayer::create(CommandEffectLayer::kPriority);
        EXPECT_NE(layer, nullptr);
        EXPECT_NE(layer->getStage(), nullptr);
        layer->showEffect(n);
        scene()->addChild(layer);
        return layer;
    }
};

TEST_F(CommandEffectLayerTest, OnePassEffectsRemoveTheirLayer) {
    for (int n : {1, 3, 4, 5}) {
        // Keeps the layer alive once the scene lets go of it, so that its parent can still be
        // read.
        engine::RefPtr<CommandEffectLayer> layer(dropEffect(n));
        EXPECT_FALSE(layer->isTouchEnabled());
        stepSeconds(0.2);
        EXPECT_EQ(layer->getParent(), scene()) << n;
        // Still shown at 0.2 seconds, gone by 0.6.
        stepSeconds(0.4);
        EXPECT_EQ(layer->getParent(), nullptr) << n;
    }
}

TEST_F(CommandEffectLayerTest, OtherEffectsLoopUntilTheOwnerRemovesThem) {
    engine::RefPtr<CommandEffectLayer> layer(dropEffect(2));
    // Five times the 0.6 seconds within which the one-pass effects are gone.
    stepSeconds(3);
    EXPECT_EQ(layer->getParent(), scene());
    // Looping keeps one clip instance and does not add another on each pass.
    ASSERT_EQ(layer->getStage()->getMovieClipInstances().size(), 1u);
    layer->removeFromParent();
    stepFrames(2);

    CommandEffectLayer* item = dropEffect(CommandEffectLayer::kItemEffect);
    EXPECT_EQ(item->getContentSize(), engine::Size(185, 185));
    stepSeconds(1);
    EXPECT_EQ(item->getParent(), scene());
}

TEST_F(CommandEffectLayerTest, NeverClaimsATouch) {
    CommandEffectLayer* layer = dropEffect(2);
    // Enabled explicitly, so the refusal comes from touchBegan itself and not from disabled
    // touches.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(layer->touchBegan(nullptr, nullptr));
}

TEST_F(CommandEffectLayerTest, WithoutTheMovieAOnePassEffectStillGoes) {
    // Takes away the movie that SetUp wrote; create still succeeds, but the layer has no stage.
    std::filesystem::remove(writablePath() + CommandEffectLayer::kMovie + std::string(".ani"));
    CommandEffectLayer* layer = CommandEffectLayer::create(CommandEffectLayer::kPriority);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStage(), nullptr);
    engine::RefPtr<CommandEffectLayer> hold(layer);
    layer->showEffect(3);
    // The layer had no parent during showEffect, so its removal has to happen in the frames that
    // follow.
    scene()->addChild(layer);
    stepFrames(2);
    EXPECT_EQ(layer->getParent(), nullptr);
}

}  // namespace
