/*
 * Checks how a menu turns touches into item activations. Pressing selects the item under the
 * finger, sliding off deselects it, and lifting activates the item that is selected at that
 * moment. The remaining tests change the menu in the middle of this, by a callback that removes it
 * or by rebuilding its items under a resting finger, and drain the autorelease pool so that stale
 * pointers would show.
 */
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
        // The button textures are dropped from the shared cache before the base class takes its
        // own set-up down, so the next test loads its pictures anew.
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
    // The item sits at the menu's origin, so it is found around (480, 320). The point (490, 330)
    // lies on its 100x40 area, and (700, 330) is 220 to the right, well off it.
    menu->setPosition(Point(480, 320));
    scene()->addChild(menu);

    touchBegan(Point(490, 330));
    EXPECT_TRUE(item->isSelected());
    // Pressing swaps the two pictures: the selected one is shown and the normal one hidden, never
    // both.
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
    // Enabled again, so that in the next step only the hidden menu can be what stops the tap.
    item->setEnabled(true);
    menu->setVisible(false);
    tap(Point(490, 330));
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, ACallbackThatRemovesTheMenuIsSafe) {
    // Declared before the item because the callback captures it by reference; it is assigned
    // below, before a tap can run the callback.
    Menu* menu = nullptr;
    MenuItemImage* item =
        MenuItemImage::create(writablePath() + "button.png", "", [&](Ref*) { menu->removeFromParent(); });
    menu = Menu::createWithItems({item});
    scene()->addChild(menu);
    tap(Point(480, 320));
    // The menu is removed during its own touch handling, so the drain comes after the tap has
    // finished with it.
    drainAutoreleasePool();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// A refresh (a player-info change) rebuilds a menu's items while a finger is on one: the removed item
// is neither touched after it is gone nor activated; the finger may still press the new items.
TEST_F(MenuTest, ItemsRebuiltWhilePressedAreForgotten) {
    std::vector<std::string> activated;
    auto makeItem = [&](const std::string& name) {
        // The name is captured by value because it must outlive this call, while the list is
        // shared by reference so that activations are seen outside.
        MenuItem* item = MenuItem::create([&activated, name](Ref*) { activated.push_back(name); });
        item->setContentSize(Size(100, 40));
        return item;
    };
    // Three ways to lose the pressed item: all children at once, all without cleanup, and the item
    // removing itself from its parent. The menu has to forget it in each of them.
    struct Case {
        const char* name;
        std::function<void(Menu*)> rebuild;
    } cases[] = {
        {"remove all", [](Menu* menu) { menu->removeAllChildren(); }},
        {"remove all without cleanup", [](Menu* menu) { menu->removeAllChildrenWithCleanup(false); }},
        {"remove the item", [](Menu* menu) { menu->getChildren().front()->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        activated.clear();
        Menu* menu = Menu::createWithItems({makeItem("old")});
        menu->setPosition(Point(0, 0));
        scene()->addChild(menu);
        touchBegan(Point(10, 10));
        c.rebuild(menu);
        menu->addChild(makeItem("new"));
        drainAutoreleasePool();  // the old item is gone
        // The finger lifts without having moved. The new item lies under it but was never pressed,
        // so nothing is activated.
        touchEnded(Point(10, 10));
        EXPECT_TRUE(activated.empty()) << c.name;
        touchBegan(Point(10, 10));
        // This time the rebuild takes away "new" while it is pressed and puts "newer" in its
        // place.
        c.rebuild(menu);
        menu->addChild(makeItem("newer"));
        drainAutoreleasePool();
        touchMoved(Point(12, 10));  // the finger finds the item now under it
        touchEnded(Point(12, 10));
        EXPECT_EQ(activated, std::vector<std::string>{"newer"}) << c.name;
        // Taken out of the scene so that this menu cannot claim the touches of the next case.
        menu->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
