#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class MenuTest : public test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        test::writePicture(writablePath() + "button.png", 100, 40, {255, 255, 255, 255});
        test::writePicture(writablePath() + "pressed.png", 100, 40, {0, 0, 0, 255});
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
};

TEST_F(MenuTest, TapActivatesTheItemUnderTheFinger) {
    int activated = 0;
    MenuItemImage* item = MenuItemImage::create(writablePath() + "button.png", writablePath() + "pressed.png",
                                                [&](Ref*) { ++activated; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    item->setPosition(Point(0, 0));
    Menu* menu = Menu::createWithItems({item});
    menu->setPosition(Point(480, 320));
    scene()->addChild(menu);

    touchBegan(Point(490, 330));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touchEnded(Point(490, 330));
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(item->isSelected());

    // Sliding off the item before lifting does not activate it.
    touchBegan(Point(490, 330));
    touchMoved(Point(700, 330));
    EXPECT_FALSE(item->isSelected());
    touchEnded(Point(700, 330));
    EXPECT_EQ(activated, 1);

    item->setEnabled(false);
    tap(Point(490, 330));
    EXPECT_EQ(activated, 1);
    item->setEnabled(true);
    menu->setVisible(false);
    tap(Point(490, 330));
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, ACallbackThatRemovesTheMenuIsSafe) {
    Menu* menu = nullptr;
    MenuItemImage* item =
        MenuItemImage::create(writablePath() + "button.png", "", [&](Ref*) { menu->removeFromParent(); });
    menu = Menu::createWithItems({item});
    scene()->addChild(menu);
    tap(Point(480, 320));
    drainAutoreleasePool();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
