/*
 * Drives a carousel of five pictures with simulated touches and checks which index it picks, what
 * it reports to its owner and where its strip comes to rest. The fixture builds the widget in a
 * scene and its callback appends reported indices to a list the tests compare. Expected positions
 * share one rule: the widget is 218 wide, so its centre is 109, and picture i is centred at 15 +
 * 60 * i inside the strip. A choice therefore rests with the strip at 109 - (15 + 60 * i). Tests
 * step 0.6 s after a choice so the strip has stopped before they read it or touch again.
 */
#include "ui/PageBarWithImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/MenuItemSingleImage.h"

namespace {

class PageBarWithImageTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The atlas and the pictures are written before the widget is created, so the files exist
        // by the time it looks them up.
        writeHomeAtlas();
        writeArt(PageBarWithImage::kBackgroundImage, 60, 60);
        std::vector<std::string> names;
        for (int i = 0; i < 5; ++i) {
            names.push_back("ui/shop/tab" + std::to_string(i) + ".png");
            writeArt(names.back(), 60, 60);
        }
        carousel = PageBarWithImage::create(-500);
        ASSERT_NE(carousel, nullptr);
        carousel->initWithTarget(
            [this](engine::Ref* index) { told.push_back(static_cast<engine::Integer*>(index)->getValue()); },
            5, names);
        carousel->setPosition(100, 100);
        scene()->addChild(carousel);
    }
    // Rest positions by choice: 0 gives 94, 1 gives 34, 2 gives -26, 4 gives -146.
    float stripX() const { return carousel->getStrip()->getPositionX(); }
    // Width on screen: the art is 60 wide, so 30 means a scale of one half and 50 marks the chosen
    // picture.
    float shownSize(int i) const {
        auto* image =
            static_cast<engine::Node*>(carousel->getImages()->objectAtIndex(static_cast<std::size_t>(i)));
        return image->getContentSize().width * image->getScaleX();
    }
    // Drags the strip by dx, from a point clear of the arrows.
    void swipe(float dx) {
        touchBegan({200, 150});
        touchMoved({200 + dx, 150});
        // The release is at the last moved point, so it adds no distance of its own.
        touchEnded({200 + dx, 150});
    }

    PageBarWithImage* carousel = nullptr;
    std::vector<int> told;
};

TEST_F(PageBarWithImageTest, InitialChoiceCentresWithoutTellingTheOwner) {
    EXPECT_EQ(carousel->getSelectedIndex(), -1);
    EXPECT_EQ(carousel->getContentSize(), engine::Size(218, 94));
    EXPECT_FLOAT_EQ(shownSize(3), 30);
    carousel->showIndex(0);
    EXPECT_TRUE(carousel->isMoving());
    EXPECT_FALSE(carousel->getPreviousArrow()->isVisible());
    EXPECT_TRUE(carousel->getNextArrow()->isVisible());
    stepSeconds(0.6);
    EXPECT_FALSE(carousel->isMoving());
    EXPECT_FLOAT_EQ(stripX(), 94);  // 109 - 15
    EXPECT_FLOAT_EQ(shownSize(0), 50);
    EXPECT_TRUE(told.empty());
}

TEST_F(PageBarWithImageTest, ReleaseChoosesTheImageUnderTheCentre) {
    carousel->showIndex(0);
    stepSeconds(0.6);
    swipe(-60);  // strip at 34
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_FLOAT_EQ(shownSize(1), 50);
    EXPECT_FLOAT_EQ(shownSize(0), 30);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(stripX(), 34);

    struct Case {
        float dx;  // from the centred strip of the current choice
        int chosen;
    } cases[] = {{86, 0}, {-1000, 4}, {-200, 4}};
    // Drags build on one another: 34 + 86 = 120 picks 0, then -1000 from 94 runs past the end and
    // stops at 4, then -200 from -146 stays at 4 and is not reported again.
    for (const Case& c : cases) {
        swipe(c.dx);
        stepSeconds(0.6);
        EXPECT_EQ(carousel->getSelectedIndex(), c.chosen) << c.dx;
    }
    EXPECT_EQ(told, (std::vector<int>{1, 0, 4}));
    // A drag that keeps the choice (4) puts the strip back.
    EXPECT_FLOAT_EQ(stripX(), static_cast<float>(109 - (15 + 4 * 60)));
    EXPECT_FALSE(carousel->getNextArrow()->isVisible());
}

TEST_F(PageBarWithImageTest, StripAtOneHundredTwentyChoosesTheFirst) {
    carousel->showIndex(2);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(stripX(), -26);
    // At 120 the widget's centre falls at 109 - 120 = -11 in the strip, left of the first picture,
    // and the choice still is 0 rather than a negative index.
    swipe(146);  // strip at 120
    EXPECT_EQ(told, std::vector<int>{0});
}

TEST_F(PageBarWithImageTest, ArrowsStepAndAreIgnoredWhileMoving) {
    carousel->showIndex(0);
    stepSeconds(0.6);
    tap({280, 150});  // next arrow
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(queuedSounds().size(), 1u);
    // No time is stepped since the first tap, so the strip is still on its way and the tap must
    // not report a second choice.
    tap({280, 150});  // still moving
    EXPECT_EQ(told, std::vector<int>{1});
    stepSeconds(0.6);
    tap({115, 150});  // previous arrow
    EXPECT_EQ(told, (std::vector<int>{1, 0}));

    // Touches outside the widget, or while the strip moves, are not taken.
    touchBegan({50, 50});
    touchMoved({10, 50});
    touchEnded({10, 50});
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(stripX(), 94);
}

}  // namespace
