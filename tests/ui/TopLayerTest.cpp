/*
 * Checks the layer above the windows: rising tips, the idle check that hides the home layer, the
 * new-event poster and the achievement banner. Idle tests move a fake wall clock by hand, while
 * tips and the poster advance with stepped engine time, so the two clocks are independent. The
 * tests reach tips and the banner by searching the layer's direct children by type.
 */
#include "ui/TopLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/ui/PosterArt.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/CustomerLayer.h"
#include "ui/HasArchmentFinish.h"

namespace {

class TopLayerTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // The clock reads the member through this, so a test changes the time by assigning to it.
        // It is installed before the idle timer starts, which makes the first idle period begin at
        // the fake time.
        setWallClockSource([this] { return wall_; });
        top_->startCalTime();
    }
    void TearDown() override {
        // Removes the clock source before the fixture goes away, since the lambda holds a pointer
        // to it.
        setWallClockSource({});
        WindowsFixture::TearDown();
    }
    std::vector<engine::LabelTTF*> tipLabels() const {
        std::vector<engine::LabelTTF*> labels;
        for (engine::Node* child : top_->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                labels.push_back(label);
        }
        return labels;
    }

    // The tip backgrounds: the plain sprites beside the tip labels.
    std::vector<engine::Sprite*> tipBackgrounds() const {
        std::vector<engine::Sprite*> sprites;
        for (engine::Node* child : top_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // A text label also passes the sprite cast, so labels are ruled out explicitly;
            // otherwise they would be counted as backgrounds.
            if (sprite && !dynamic_cast<engine::LabelTTF*>(child))
                sprites.push_back(sprite);
        }
        return sprites;
    }

    // The quarter second keeps the reading off a whole second; adding whole seconds leaves that
    // fraction unchanged.
    double wall_ = 1700000000.25;
};

TEST_F(TopLayerTest, TipsOfOneFrameStackUpwardAndRiseUntilTheyGo) {
    TipManager::getInstance()->showTipInfo("one");
    TipManager::getInstance()->showTipMessage("two", TipManager::kOrange);
    TipManager::getInstance()->showTipInfo("three");
    EXPECT_TRUE(tipLabels().empty());  // shown on the next frame
    stepFrames(1);

    auto labels = tipLabels();
    auto backgrounds = tipBackgrounds();
    ASSERT_EQ(labels.size(), 3u);
    ASSERT_EQ(backgrounds.size(), 3u);
    const float x = 480;  // half the 960-point screen
    // Label i and background i are paired by their order among the layer's children. Tip i starts
    // at 200 + 20 * i, so the three start at 200, 220 and 240.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(labels[i]->getPositionX(), x);
        EXPECT_NEAR(labels[i]->getPositionY(), 200 + 20 * i, 1.5f);  // one frame of the rise
        EXPECT_EQ(labels[i]->getZOrder(), TopLayer::kTipZ);
        EXPECT_FLOAT_EQ(labels[i]->getDimensions().width, 300);
        // The background spans half the screen at the label's height, under the label.
        engine::Sprite* back = backgrounds[i];
        EXPECT_FLOAT_EQ(back->getContentSize().width * back->getScaleX(), 480);
        EXPECT_FLOAT_EQ(back->getContentSize().height * back->getScaleY(),
                        labels[i]->getContentSize().height);
        EXPECT_EQ(back->getPosition(), labels[i]->getPosition());
        EXPECT_LT(back->getZOrder(), TopLayer::kTipZ);
    }
    EXPECT_EQ(labels[0]->getColor(), (engine::Color3B{233, 217, 26}));
    EXPECT_EQ(labels[1]->getColor(), (engine::Color3B{255, 115, 11}));

    // The rise is 80 / 2 = 40 points a second, so the third tip goes from 240 to about 280 after
    // one second. The later steps bring the total to about 1.85 s, just before removal, and then
    // 2.05 s, just after it.
    stepSeconds(1);
    EXPECT_NEAR(tipLabels()[2]->getPositionY(), 240 + 40, 1.5f) << "80 points in 2 s";
    EXPECT_NEAR(tipBackgrounds()[2]->getPositionY(), 240 + 40, 1.5f);
    stepSeconds(0.85);
    EXPECT_EQ(tipLabels().size(), 3u) << "still there before 2 s";
    EXPECT_EQ(tipBackgrounds().size(), 3u);
    stepSeconds(0.2);
    EXPECT_TRUE(tipLabels().empty());
    EXPECT_TRUE(tipBackgrounds().empty());
}

TEST_F(TopLayerTest, IdleAutoHideBoundaries) {
    // Exactly 30 seconds is not yet idle enough; 31 is. The clock then stays at 31, so each false
    // below comes from the setting, the window or the dialog and not from the time.
    wall_ += 30;
    EXPECT_FALSE(top_->needHideHomeLayer());
    wall_ += 1;
    EXPECT_TRUE(top_->needHideHomeLayer());

    engine::UserDefault::getInstance()->setBoolForKey("autoHide", false);
    EXPECT_FALSE(top_->needHideHomeLayer());
    // Switched back on so that the setting cannot be what makes the next checks false.
    engine::UserDefault::getInstance()->setBoolForKey("autoHide", true);

    windows_->addChild(CustomerLayer::create(-801000));
    EXPECT_FALSE(top_->needHideHomeLayer());
    // The window is removed first, so that the dialog alone has to prevent the hiding.
    windows_->removeAllChildren();
    DialogManager::getInstance()->showCommonMessage("open");
    EXPECT_FALSE(top_->needHideHomeLayer());
}

TEST_F(TopLayerTest, IdleTimeCountsWholeSecondsOfBothReadings) {
    // A whole second as the base, so the fractions in the table are the fractions of the readings.
    // Whole seconds are subtracted after truncation: 0.75 to 31.25 gives 31 - 0 = 31 and hides,
    // 0.25 to 30.95 gives 30 and does not.
    const double second = 1700000000;
    struct {
        double touchedAt;
        double askedAt;
        bool hides;
    } cases[] = {
        {0.75, 31.25, true},   // 30.5 s idle, but the readings' seconds are 31 apart
        {0.10, 31.00, true},   // 30.9 s idle
        {0.25, 30.95, false},  // 30.7 s idle, 30 whole seconds apart
        {0.90, 30.10, false},  // 29.2 s idle
    };
    for (const auto& c : cases) {
        wall_ = second + c.touchedAt;
        top_->startCalTime();
        wall_ = second + c.askedAt;
        EXPECT_EQ(top_->needHideHomeLayer(), c.hides) << c.touchedAt << " -> " << c.askedAt;
    }
}

TEST_F(TopLayerTest, ATouchRestartsTheIdleTimerAndPassesOn) {
    wall_ += 31;
    CustomerLayer* window = CustomerLayer::create(-801000);
    windows_->addChild(window);
    tap({100, 100});
    // An open window prevents hiding by itself, so it has to go before the check can show that the
    // tap restarted the timer. Without the restart, the 31 seconds would make the answer true.
    window->removeFromParent();
    EXPECT_FALSE(top_->needHideHomeLayer());
    wall_ += 31;
    EXPECT_TRUE(top_->needHideHomeLayer());
}

using ui_test::writePoster;

TEST_F(TopLayerTest, PosterHoldsItsLastFrameAfterOneRoundAndGoesThreeSecondsLater) {
    writePoster(writablePath() + "art/");
    top_->showHasNewActivityAni();
    // Holds a reference so the poster can still be asked for its parent after the layer has
    // dropped it.
    engine::RefPtr<KPXMovieClipStage> poster(top_->getPoster());
    ASSERT_NE(poster.get(), nullptr);
    EXPECT_EQ(poster->getParent(), top_);
    EXPECT_EQ(poster->getPosition(), (engine::Point{361, 109}));
    EXPECT_EQ(poster->getZOrder(), 1);
    auto instances = poster->getMovieClipInstances();
    ASSERT_EQ(instances.size(), 1u);
    KPXMovieClipInstance* open = instances[0];
    ASSERT_NE(open, nullptr);

    // The clip lasts 60 / 30 = 2 s and the poster goes 3 s later, at about 5 s. The samples fall
    // at 2.5 s and 3.5 s, where the frame must be the same, and at 5.5 s, when it is gone.
    stepSeconds(2.5);  // the first round (2 s) has ended
    EXPECT_EQ(open->getCurrentFrame(), 54);
    stepSeconds(1);
    EXPECT_EQ(open->getCurrentFrame(), 54);
    EXPECT_EQ(top_->getPoster(), poster.get());
    stepSeconds(2);
    EXPECT_EQ(top_->getPoster(), nullptr);
    EXPECT_EQ(poster->getParent(), nullptr);
}

TEST_F(TopLayerTest, ThePostersRemovalAdvancesARunningTutorial) {
    struct Tutorial : TutoLayerSeam {
        int nexts = 0;
        void next(bool) override { ++nexts; }
    };
    auto* tutorial = new Tutorial();
    TutoLayerSeam::replaceImplementation(tutorial);
    writePoster(writablePath() + "art/");
    // Sub-stage 0 expects no advance and 1 expects exactly one, so the expected count equals the
    // sub-stage. The second removal must not add to it.
    for (int subStage : {0, 1}) {
        tutorial->subStage = subStage;
        tutorial->nexts = 0;
        top_->showHasNewActivityAni();
        top_->removeActivityAni(0);
        top_->removeActivityAni(0);  // no poster left: nothing more
        EXPECT_EQ(tutorial->nexts, subStage) << subStage;
    }
    TutoLayerSeam::replaceImplementation(nullptr);
}

TEST_F(TopLayerTest, AchievementBannerSitsBelowTheOverlaysPriority) {
    top_->showArchCanGetAni("Farmer");
    HasArchmentFinish* banner = nullptr;
    for (engine::Node* child : top_->getChildren()) {
        if (auto* found = dynamic_cast<HasArchmentFinish*>(child))
            banner = found;
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getTouchPriority(), -100011000);
    EXPECT_EQ(banner->getZOrder(), 1000);
}

TEST_F(TopLayerTest, ChildrenRemovedFromOutsideTakeThePoster) {
    writePoster(writablePath() + "art/");
    top_->showHasNewActivityAni();
    // Goes around the layer's own poster removal; the layer must still stop reporting a poster
    // afterwards.
    top_->removeAllChildren();
    EXPECT_EQ(top_->getPoster(), nullptr);
    top_->removeActivityAni(0);  // finds nothing to remove
}

}  // namespace
