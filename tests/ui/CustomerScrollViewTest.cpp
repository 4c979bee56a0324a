/*
 * Checks that a scroll view which is served before the buttons still leaves them their taps, both
 * for a button inside its content and for one outside it but under its area. The test builds a
 * window holding the view and a separate menu, then taps each button and reads one shared counter.
 * Scale limits are only set and read back.
 */
#include "ui/CustomerScrollView.h"

#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/CustomerLayer.h"
#include "ui/MenuItemSingleImage.h"

namespace {

class CustomerScrollViewTest : public ui::test::UiFixture {};

TEST_F(CustomerScrollViewTest, ButtonsUnderTheViewStillGetTheirTaps) {
    writeArt("ui/dialog/btn.png", 60, 60);
    CustomerLayer* window = CustomerLayer::create(-801000);
    scene()->addChild(window);

    // The buttons add 1 and 10, so the total tells which of them fired: 1 after the first tap, 11
    // after the second.
    int taps = 0;
    MenuItemSingleImage* inside =
        MenuItemSingleImage::create("ui/dialog/btn.png", [&](engine::Ref*) { ++taps; });
    inside->setPosition(100, 100);
    engine::Menu* innerMenu = engine::Menu::createWithItems({inside});
    innerMenu->setPosition(0, 0);
    innerMenu->setTouchPriority(window->getTouchPriority() - 128);
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(400, 800));
    container->addChild(innerMenu);

    CustomerScrollView* view = CustomerScrollView::create(engine::Size(400, 300), container);
    ASSERT_NE(view, nullptr);
    // Lower values are served first: the view gets -801200 and both menus -801128.
    view->setTouchPriority(window->getTouchPriority() - 200);  // served before every button
    view->setPosition(0, 0);
    window->addChild(view);

    MenuItemSingleImage* behind =
        MenuItemSingleImage::create("ui/dialog/btn.png", [&](engine::Ref*) { taps += 10; });
    // This point lies inside the view's 400 x 300 but away from the inner button, so the tap has
    // to get past the view.
    behind->setPosition(300, 200);
    engine::Menu* outerMenu = engine::Menu::createWithItems({behind});
    outerMenu->setPosition(0, 0);
    outerMenu->setTouchPriority(window->getTouchPriority() - 128);
    window->addChild(outerMenu);
    // With a zero offset the content's origin meets the view's corner, so the inner button is at
    // (100, 100) on screen.
    view->setContentOffset(engine::Point(0, 0));

    tap({100, 100});
    EXPECT_EQ(taps, 1);
    tap({300, 200});
    EXPECT_EQ(taps, 11);

    view->setMinScale(0.5f);
    view->setMaxScale(2);
    EXPECT_FLOAT_EQ(view->getMinScale(), 0.5f);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 2);
}

}  // namespace
