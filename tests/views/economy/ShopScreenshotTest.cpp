// Offscreen screenshots at 960 x 640 of the rich sample farm: the shop on tabs 1 and 5, the production
// panel of machine 128 with an item being dragged and its tip, the level-3 window and a star form
// (build/<preset>/shop-tab1.png, shop-tab5.png, production-panel.png, levelup-3.png, levelup-star.png),
// each checked at chosen points: what a piece draws there differs from the frame without it.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "model/LevelRewardConfig.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/PageBarWithImage.h"
#include "views/economy/NeedMaterialInfoTip.h"
#include "world/ItemSelectListLayer.h"

namespace {

using economy_test::EconomyFixture;

class ShopScreenshotTest : public world_test::ScreenshotFixture<EconomyFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (!attached_)
            return;
        useWindowManager();
        loadFarm("rich");
        centreOn(71, 57);
        stepFrames(1);
    }
    // Whether the node draws at the screen point: the pixel changes when it is hidden.
    bool drawnAt(engine::Node* node, const engine::Point& p) {
        const engine::Image with = frame();
        node->setVisible(false);
        const engine::Image without = frame();
        node->setVisible(true);
        return !engine::test::colorNear(at(with, p), at(without, p), 8);
    }
    // Whether two points of a node's frame look alike.
    bool colorNearAt(engine::Node* node, const engine::Point& a, const engine::Point& b) {
        const engine::Image shot = frame();
        return engine::test::colorNear(at(shot, node->convertToWorldSpace(a)),
                                       at(shot, node->convertToWorldSpace(b)), 8);
    }
    static engine::Point middleOf(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
};

TEST_F(ShopScreenshotTest, TheShopOnTabsOneAndFive) {
    ShopView* view = openShop(0);
    ASSERT_NE(view, nullptr);
    stepFrames(2);
    shoot("shop-tab1.png");
    ShowViewTableCell* farmland = card(10000);
    ASSERT_NE(farmland, nullptr);
    EXPECT_TRUE(drawnAt(farmland->getPicture(), pictureOf(farmland)));
    EXPECT_TRUE(drawnAt(view->getTabButton(1), tabButton(1)));
    EXPECT_LT(pictureOf(farmland).x, 262) << "cards stand on the left edge";

    view->tabselect(5, 0);
    stepFrames(2);
    shoot("shop-tab5.png");
    ASSERT_NE(view->getCarousel(), nullptr);
    EXPECT_TRUE(drawnAt(view->getCarousel(), middleOf(view->getCarousel())));
    ShowViewTableCell* bed = card(10037);
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(drawnAt(bed->getPicture(), pictureOf(bed)));
    // The table starts below the carousel.
    EXPECT_LT(pictureOf(bed).y, view->getCarousel()->convertToWorldSpace(engine::Point()).y);
}

TEST_F(ShopScreenshotTest, TheProductionPanelWithAnItemDragged) {
    home_->showProductView(layerOf(128));
    ProductSelectView* view = panel();
    ASSERT_NE(view, nullptr);
    stepSeconds(0.6);  // the map may move to make room
    ItemSelectListLayer* strip = view->getStrip();
    ItemNameWithNum* first = strip->getCells().at(0);
    const engine::Point press = middleOf(first);
    touchBegan(press);
    touchMoved(press + engine::Point(0, 60));
    ASSERT_NE(view->getDragIcon(), nullptr);
    shoot("production-panel.png");
    EXPECT_TRUE(drawnAt(view->getQueuePanel()->getChildByTag(1), slotOf(1)));
    EXPECT_TRUE(drawnAt(view->getQueuePanel()->getChildByTag(2), slotOf(2)));
    EXPECT_TRUE(drawnAt(strip, middleOf(strip)));
    EXPECT_TRUE(drawnAt(view->getDragIcon(), press + engine::Point(0, 60)));
    ASSERT_NE(view->getDragTip(), nullptr);
    EXPECT_TRUE(drawnAt(view->getDragTip(), middleOf(view->getDragTip())));
    // The queue stands above the strip.
    EXPECT_GT(slotOf(1).y, middleOf(strip).y);
    touchEnded(press + engine::Point(0, 60));
}

TEST_F(ShopScreenshotTest, TheLevelThreeWindowAndAStarForm) {
    WindowManager::getInstance()->showLevelUpWindows(GameConfig::getRow<LevelRewardConfig>(3));
    LevelUpWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    stepSeconds(2);  // the open animation and the clip's first pass
    shoot("levelup-3.png");
    auto* first = static_cast<engine::Node*>(window->getTiles()->objectAtIndex(0));
    EXPECT_TRUE(drawnAt(first, middleOf(first)));
    // The third tile (the roadside shop) carries the new mark at its lower right corner.
    auto* third = static_cast<engine::Node*>(window->getTiles()->objectAtIndex(2));
    EXPECT_FALSE(colorNearAt(third, {80, 8}, {8, 8}));
    // The tiles stand inside the frame, the first row below the description.
    EXPECT_LT(middleOf(first).y, window->getDescLabel()->convertToWorldSpace(engine::Point()).y);
    okButton(window)->activate();

    WindowManager::getInstance()->showBuildStarLevelUp(128);
    window = topWindow();
    ASSERT_NE(window, nullptr);
    stepSeconds(1);
    shoot("levelup-star.png");
    engine::Node* stars = window->getDialog()->getChildByTag(LevelUpWindow::kStarsTag);
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(drawnAt(stars, middleOf(stars)));
}

}  // namespace
