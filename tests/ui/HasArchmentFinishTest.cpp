/*
 * Follows an achievement banner through its life: labels fade in, the movie plays once, and the
 * banner then leaves by itself or at the next touch. A counting layer with a later touch priority
 * sits behind it and shows which touches the banner swallows. The movie has to be written before
 * show(), because a banner created without it counts as finished from the start.
 */
#include "ui/HasArchmentFinish.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/ui/EffectFixture.h"

namespace {

// Counts the touches that get past the banner.
class Below : public CustomerLayer {
public:
    static Below* create() { return createWithPriority<Below>(0); }
    bool touchBegan(engine::Touch*, engine::Event*) override { return ++touches, true; }
    int touches = 0;
};

class HasArchmentFinishTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        below = Below::create();
        scene()->addChild(below);
    }
    // The caller gets a counted reference, because the banner removes itself from the scene and is
    // still queried afterwards.
    engine::RefPtr<HasArchmentFinish> show() {
        engine::RefPtr<HasArchmentFinish> banner(HasArchmentFinish::create(-100011000));
        banner->initWithLabel("Harvester");
        scene()->addChild(banner.get());
        return banner;
    }

    Below* below = nullptr;
};

TEST_F(HasArchmentFinishTest, LabelsFadeInThenTheBannerGoesAfterItsFirstPass) {
    // Sixty frames at the movie's 30 per second make a pass of 2 seconds, which the waiting times
    // below rely on.
    ui::test::writeMovie(writablePath(), HasArchmentFinish::kMovie, {{HasArchmentFinish::kClip, 60}});
    engine::RefPtr<HasArchmentFinish> banner = show();
    EXPECT_EQ(AudioManager::getInstance()->delayedSoundCount(), 1u);
    EXPECT_EQ(banner->getTitleLabel()->getString(), "ACHIEUEMENT UNLOCNED");
    EXPECT_EQ(banner->getNameLabel()->getString(), "Harvester");
    EXPECT_EQ(banner->getTitleLabel()->getPosition(), engine::Point(139, 137));
    EXPECT_FALSE(banner->getTitleLabel()->isVisible());
    stepSeconds(0.8);
    EXPECT_TRUE(banner->getTitleLabel()->isVisible());
    EXPECT_TRUE(banner->getNameLabel()->isVisible());
    // At 0.8 seconds the labels are visible but still fading in; a second later they are opaque.
    EXPECT_LT(banner->getNameLabel()->getOpacity(), 255);
    stepSeconds(1);
    EXPECT_EQ(banner->getNameLabel()->getOpacity(), 255);

    tap({5, 5});  // before the first pass ends: swallowed, the banner stays
    EXPECT_EQ(below->touches, 0);
    EXPECT_FALSE(banner->isFinished());

    stepSeconds(0.5);  // the pass (60 frames) has ended
    EXPECT_TRUE(banner->isFinished());
    EXPECT_EQ(banner->getParent(), scene());
    // About 2.3 seconds had passed and the banner was still there; it goes after a further wait,
    // by about 4.4 seconds.
    stepSeconds(2.1);
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(HasArchmentFinishTest, FirstTouchAfterThePassRemovesItAndPassesOn) {
    ui::test::writeMovie(writablePath(), HasArchmentFinish::kMovie, {{HasArchmentFinish::kClip, 60}});
    engine::RefPtr<HasArchmentFinish> banner = show();
    // This falls after the 2-second pass but before the banner leaves by itself, so the removal
    // below is due to the tap.
    stepSeconds(2.2);
    ASSERT_TRUE(banner->isFinished());
    tap({5, 5});
    EXPECT_EQ(banner->getParent(), nullptr);
    // The same touch that removes the banner also reaches the layer behind it.
    EXPECT_EQ(below->touches, 1);
}

TEST_F(HasArchmentFinishTest, MissingMovieDoesNotBlockTouchesForEver) {
    engine::RefPtr<HasArchmentFinish> banner = show();
    // Without a movie there is no pass whose end could be awaited, so the banner is finished at
    // once and the usual wait still removes it.
    EXPECT_TRUE(banner->isFinished());
    stepSeconds(2.1);
    EXPECT_EQ(banner->getParent(), nullptr);
    tap({5, 5});
    EXPECT_EQ(below->touches, 1);
}

}  // namespace
