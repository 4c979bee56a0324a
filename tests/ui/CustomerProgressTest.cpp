/*
 * Checks the geometry of a progress bar by setting fractions and reading back the sizes, scales
 * and positions of its sprites. A test first writes its pictures, because the bar takes its
 * measurements from them, then initialises the bar either as one cropped image or as two caps
 * around a stretched middle. The expected numbers follow from the picture sizes and the bar
 * length.
 */
#include "ui/CustomerProgress.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/ui/UiFixture.h"

namespace {

class CustomerProgressTest : public ui::test::UiFixture {};

TEST_F(CustomerProgressTest, SingleImageIsCroppedToTheFraction) {
    writeArt("ui/dialog/bar.png", 200, 12);
    writeArt("ui/dialog/barbg.png", 220, 30);
    CustomerProgress* bar = CustomerProgress::create();
    ASSERT_TRUE(bar->initWithImageAndBg("ui/dialog/bar.png", "ui/dialog/barbg.png"));
    EXPECT_EQ(bar->getMode(), CustomerProgress::kSingleImage);
    EXPECT_FLOAT_EQ(bar->getLength(), 200);
    // The bar is centred on its background: (220 - 200) / 2 = 10 and (30 - 12) / 2 = 9.
    EXPECT_EQ(bar->getImage()->getPosition(), engine::Point(10, 9));

    struct Case {
        float fraction;
        float width;
    } cases[] = {{0.5f, 100}, {0, 0}, {1, 200}, {0.25f, 50}};
    // The fractions drop to 0 and rise again, so each crop has to come from the full 200 and not
    // from the width the previous call left.
    for (const Case& c : cases) {
        bar->setCurScale(c.fraction);
        EXPECT_EQ(bar->getImage()->getTextureRect(), engine::Rect(0, 0, c.width, 12)) << c.fraction;
        EXPECT_FLOAT_EQ(bar->getImage()->getContentSize().width, c.width) << c.fraction;
    }
    EXPECT_FALSE(CustomerProgress::create()->initWithImageByName("ui/none.png", 10));
}

TEST_F(CustomerProgressTest, ThreePieceBarGrowsFromTheCaps) {
    writeArt("ui/dialog/mid.png", 20, 12);
    writeArt("ui/dialog/cap.png", 10, 12);
    CustomerProgress* bar = CustomerProgress::create();
    ASSERT_TRUE(bar->initWithMiddleImage1("ui/dialog/mid.png", "ui/dialog/cap.png", 200));
    engine::Sprite *start = bar->getStartCap(), *middle = bar->getMiddle(), *end = bar->getEndCap();
    EXPECT_FLOAT_EQ(middle->getScaleX(), 9);  // (200 - 2 x 10) / 20
    EXPECT_FLOAT_EQ(end->getPositionX(), 200);
    // A negative scale mirrors the cap, so its position marks the right edge of the bar.
    EXPECT_FLOAT_EQ(end->getScaleX(), -1);

    bar->setCurScale(0);
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(middle->isVisible());
    EXPECT_FALSE(end->isVisible());

    // Caps alone up to twice their share (0.05 of the length each).
    bar->setCurScale(0.05f);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(middle->isVisible());
    // Half of the caps' joint share gives 0.5, and the start cap gets 0.1 more as overlap. It is
    // then 6 wide and the end cap 5, which puts the end at 6 + 5 = 11.
    EXPECT_NEAR(start->getScaleX(), 0.6, 1e-6);
    EXPECT_NEAR(end->getScaleX(), -0.5, 1e-6);
    EXPECT_NEAR(end->getPositionX(), 11, 1e-5);

    struct Case {
        float fraction;
        double middleScale;
        double endX;
    } cases[] = {{0.55f, 4.5 + 0.05, 110}, {1, 9.05, 200}, {0.1000001f, 0.05, 20}};
    // At 0.55 the filled length is 110; without the two caps 90 remain, or 4.5 middle pictures,
    // and the extra 0.05 is an overlap of 1 unit. Just above 0.1 that overlap is all that is left
    // of the middle.
    for (const Case& c : cases) {
        bar->setCurScale(c.fraction);
        EXPECT_TRUE(middle->isVisible()) << c.fraction;
        EXPECT_FLOAT_EQ(start->getScaleX(), 1) << c.fraction;
        EXPECT_FLOAT_EQ(end->getScaleX(), -1) << c.fraction;
        EXPECT_NEAR(middle->getScaleX(), c.middleScale, 1e-4) << c.fraction;
        EXPECT_FLOAT_EQ(middle->getPositionX(), 10) << c.fraction;
        EXPECT_NEAR(end->getPositionX(), c.endX, 1e-3) << c.fraction;
    }

    // Caps that leave no room for the middle are refused.
    EXPECT_FALSE(
        CustomerProgress::create()->initWithMiddleImage1("ui/dialog/mid.png", "ui/dialog/cap.png", 20));
}

TEST_F(CustomerProgressTest, BackgroundInsetAndMarks) {
    writeArt("ui/dialog/mid.png", 20, 12);
    writeArt("ui/dialog/cap.png", 10, 12);
    writeArt("ui/dialog/bg.png", 220, 30);
    CustomerProgress* bar = CustomerProgress::create();
    ASSERT_TRUE(bar->initWithStartAndMidImage("ui/dialog/mid.png", "ui/dialog/cap.png", "ui/dialog/bg.png"));
    EXPECT_EQ(bar->getStartCap()->getPosition(), engine::Point(10, 9));
    EXPECT_EQ(bar->getMiddle()->getPosition(), engine::Point(20, 9));
    EXPECT_EQ(bar->getEndCap()->getPosition(), engine::Point(210, 9));
    // An update has to keep the inset: 10 + 200 = 210, not 200.
    bar->setCurScale(1);
    EXPECT_NEAR(bar->getEndCap()->getPositionX(), 210, 1e-3);

    CustomerProgress* marked = CustomerProgress::create();
    ASSERT_TRUE(marked->initWithMiddleImage1("ui/dialog/mid.png", "ui/dialog/cap.png", 200));
    const std::size_t pieces = marked->getChildrenCount();
    engine::Sprite* source = engine::Sprite::create("ui/dialog/cap.png");
    engine::SpriteFrameCache::getInstance().addSpriteFrame(source->displayFrame(), "mark");
    // The marks are fractions of the length given as text, so "0.5" lands at 100.
    marked->addBiaoChiImage("mark", {"0.25", "0.5"});
    ASSERT_EQ(marked->getChildrenCount(), pieces + 2);
    EXPECT_FLOAT_EQ(marked->getChildren().back()->getPositionX(), 100);
    // A second call replaces the earlier marks, hence pieces + 1 and not pieces + 3.
    marked->addBiaoChiImage("mark", {"0.75"});
    ASSERT_EQ(marked->getChildrenCount(), pieces + 1);
    EXPECT_FLOAT_EQ(marked->getChildren().back()->getPositionX(), 150);
}

}  // namespace
