// The adventurer's level-up window with the real window manager: it waits in the queue while a window
// is open, then shows the kind's clip cheering and the overlay's banner; its buttons close it.
#include "views/social/ExploreNpcLevelUpWindow.h"

#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/views/economy/EconomyFixture.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpAni.h"

namespace {

// Queues level-ups on the window manager and lets its tick decide when one may appear. An open
// window blocks the queue, each tick shows at most one entry, and closing that window frees the
// way for the next. The banner is counted on the top layer, apart from the window layer, because
// the two are added to different parents.
class ExploreNpcLevelUpWindowTest : public economy_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        useWindowManager();
        loadFarm("rich");
    }
    // The last child is the topmost window. An empty layer and a topmost window of another kind
    // both give null, so the test can assert that nothing was shown.
    ExploreNpcLevelUpWindow* shown() const {
        const auto& children = windows_layer_->getChildren();
        return children.empty() ? nullptr : dynamic_cast<ExploreNpcLevelUpWindow*>(children.back());
    }
    // Looks the menu up inside the dialog by tag; a missing menu or button gives null instead of a
    // crash.
    static engine::MenuItem* button(ExploreNpcLevelUpWindow* window, int tag) {
        engine::Node* menu = window->getDialog()->getChildByTag(ExploreNpcLevelUpWindow::kMenuTag);
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    int banners() const {
        int count = 0;
        for (engine::Node* child : top_->getChildren())
            count += dynamic_cast<LevelUpAni*>(child) ? 1 : 0;
        return count;
    }
};

TEST_F(ExploreNpcLevelUpWindowTest, WaitsUntilNoWindowIsOpenThenCheersUntilClosed) {
    WindowManager* manager = WindowManager::getInstance();
    // Any open window serves as the blocker; this one has no part in the level-up itself.
    manager->showSecondOptWindow("", "an open window", nullptr);
    ASSERT_EQ(windows_layer_->getChildrenCount(), 1u);
    manager->addExploreNpcLevelUpToSeq(30105);
    manager->addExploreNpcLevelUpToSeq(30101);
    // Empties the pool before the first tick, so the queued entries must be kept alive by the
    // queue itself.
    drainAutoreleasePool();
    manager->tick(0);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(banners(), 0);

    // Clears the blocker without going through its buttons; the next tick must notice the empty
    // layer by itself.
    windows_layer_->removeAllChildren();
    manager->tick(0);
    ExploreNpcLevelUpWindow* first = shown();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(banners(), 1);
    ASSERT_NE(first->getClip(), nullptr);
    ASSERT_EQ(first->getClip()->getMovieClipInstances().size(), 1u);
    KPXMovieClipInstance* cheer = first->getClip()->getMovieClipInstances().front();
    EXPECT_EQ(cheer->getName(), ExploreNpcLevelUpWindow::kClip);
    EXPECT_LT(cheer->getRepeat(), 0);
    // With the first window still open, a further tick must leave the second entry waiting.
    manager->tick(0);
    EXPECT_EQ(shown(), first);  // one at a time

    ASSERT_NE(button(first, ExploreNpcLevelUpWindow::kOkTag), nullptr);
    button(first, ExploreNpcLevelUpWindow::kOkTag)->activate();
    EXPECT_EQ(windows_layer_->getChildrenCount(), 0u);
    EXPECT_TRUE(played("Menu_Tap.wav"));
    manager->tick(0);
    ExploreNpcLevelUpWindow* second = shown();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(button(second, ExploreNpcLevelUpWindow::kCloseTag), nullptr);
    // The close button must end the window just as the OK button did for the first.
    button(second, ExploreNpcLevelUpWindow::kCloseTag)->activate();
    EXPECT_EQ(windows_layer_->getChildrenCount(), 0u);
}

TEST_F(ExploreNpcLevelUpWindowTest, AKindWithoutARowShowsTheWindowWithoutAClip) {
    // Built directly, without the queue, to reach the case of an unknown kind: the clip stays null
    // but the buttons must still be there, or the window could not be closed.
    ExploreNpcLevelUpWindow* window = ExploreNpcLevelUpWindow::create(-900000);
    window->initWithObject(424242);
    EXPECT_EQ(window->getClip(), nullptr);
    EXPECT_NE(button(window, ExploreNpcLevelUpWindow::kOkTag), nullptr);
}

}  // namespace
