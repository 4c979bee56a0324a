/*
 * Checks a page bar made of two arrows, a row of dots and a marker on the current page. Page
 * changes, by call or by arrow tap, wrap around the page count and are told to a callback, which
 * the fixture records in a list. Layout is checked in the bar's own coordinates, taps in scene
 * coordinates, offset by the bar's position of (100, 100).
 */
#include "ui/PageBarLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/UiFixture.h"
#include "ui/MenuItemSingleImage.h"

namespace {

class PageBarLayerTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeArt(PageBarLayer::kPreviousImage, 40, 30);
        writeArt(PageBarLayer::kNextImage, 40, 30);
        writeArt(PageBarLayer::kMarkerImage, 20, 20);
        writeArt(PageBarLayer::kDotImage, 20, 20);
        bar = PageBarLayer::create(-801200);
        ASSERT_NE(bar, nullptr);
        bar->setPosition(100, 100);
        scene()->addChild(bar);
    }
    // The callback gets the page as an engine::Integer, hence the cast; pages count from 0.
    void build(int pages) {
        bar->initWithTarget(
            [this](engine::Ref* page) { told.push_back(static_cast<engine::Integer*>(page)->getValue()); },
            pages);
    }

    PageBarLayer* bar = nullptr;
    std::vector<int> told;
};

TEST_F(PageBarLayerTest, PagesWrapAtBothEnds) {
    build(3);
    EXPECT_FALSE(bar->isTouchEnabled());
    // Starting on page 0 of 3, the step back wraps to 2; -1 also gives 2, 7 gives 7 - 6 = 1, and
    // two steps forward give 2 and then 0. Asking for the page already shown is still told, so 2
    // appears twice.
    bar->showLastPage();
    bar->changeToPage(-1);
    bar->changeToPage(7);
    bar->showNextPage();
    bar->showNextPage();
    EXPECT_EQ(told, (std::vector<int>{2, 2, 1, 2, 0}));
    EXPECT_EQ(bar->getMarker()->getPosition(), engine::Point(43, 5));
    bar->changeToPage(1);
    EXPECT_EQ(bar->getMarker()->getPosition(), engine::Point(69, 5));

    told.clear();
    // With no pages there is nothing to wrap around: calls leave the page at 0 and tell nobody.
    bar->changeTotalPage(0);
    bar->showNextPage();
    bar->showLastPage();
    bar->changeToPage(1);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(bar->getCurPage(), 0);
}

TEST_F(PageBarLayerTest, LayoutFollowsThePageCount) {
    build(3);
    ASSERT_EQ(bar->getDots()->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<engine::Node*>(bar->getDots()->objectAtIndex(i))->getPosition(),
                  engine::Point(43 + 26 * static_cast<float>(i), 5));
    EXPECT_EQ(bar->getPreviousArrow()->boundingBox().origin, engine::Point(0, 0));
    // Dots are 26 points apart, so the arrow after three of them starts at 43 + 3 * 26 = 121, and
    // its 40 points bring the bar to 161.
    EXPECT_EQ(bar->getNextArrow()->boundingBox().origin, engine::Point(121, 0));
    EXPECT_EQ(bar->getContentSize(), engine::Size(161, 30));

    // An empty bar keeps the room of one dot: 43 + 26 = 69 for the arrow and 109 for the width.
    bar->changeTotalPage(0);
    EXPECT_EQ(bar->getDots()->count(), 0u);
    EXPECT_EQ(bar->getNextArrow()->boundingBox().origin, engine::Point(69, 0));
    EXPECT_EQ(bar->getContentSize(), engine::Size(109, 30));
}

TEST_F(PageBarLayerTest, ArrowTapsTurnPagesWithTheTapSound) {
    build(3);
    // The arrow covers (0, 0) to (40, 30) in the bar, so its centre lies at (120, 115) in the
    // scene.
    tap({120, 115});  // previous arrow
    EXPECT_EQ(told, std::vector<int>{2});
    EXPECT_EQ(queuedSounds(), std::vector<std::string>{MenuItemSingleImage::kTapSound});
    // The next arrow spans x = 221 to 261 in the scene. The bar is on page 2 after the first tap,
    // so this one wraps to 0.
    tap({240, 115});  // next arrow
    EXPECT_EQ(told, (std::vector<int>{2, 0}));
}

}  // namespace
