/*
 * Checks how the window manager stacks, queues, opens and closes windows, and which purchase
 * window it chooses for missing materials. A new window takes its touch priority and z order from
 * what is already in the window layer, so the tests fill that layer first, through the manager or
 * by hand, and then read the next values or the resulting children. Queued windows move only when
 * tick() is called, which the tests do themselves. The material tests swap the manager for a probe
 * that records the choice and opens nothing.
 */
#include "ui/WindowManager.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "model/Player.h"
#include "onboarding/LoadingView.h"
#include "state/GameData.h"
#include "tests/ui/ItemRowsFixture.h"
#include "ui/CustomerLayer.h"
#include "ui/GetItemEffectLayer.h"
#include "ui/SecondOptConfirmWindow.h"

namespace {

class WindowManagerTest : public WindowsFixture {
protected:
    WindowManager* manager() { return WindowManager::getInstance(); }

    // A window opened the way the show methods open one.
    CustomerLayer* openWindow() {
        // The priority has to be read before the window is added, since the window itself counts
        // afterwards. addWindow() supplies the z order.
        CustomerLayer* window = CustomerLayer::create(manager()->getCurWindowPriority());
        manager()->addWindow(window);
        return window;
    }
    // A window placed by hand with the given priority and z order.
    CustomerLayer* placeWindow(int priority, int z) {
        CustomerLayer* window = CustomerLayer::create(priority);
        // Goes straight to the layer and past the manager, so that priority and z order can be set
        // to pairs the manager would not give out.
        windows_->addChild(window, z);
        return window;
    }
};

// The start value moves by 1000 for each child: an empty layer gives -801000 and 1000, two
// children give -803000 and 3000. A window already at that value pushes the result one step
// further, so b at -803000 leads to -804000 and 4000.
TEST_F(WindowManagerTest, StackingRuleCases) {
    EXPECT_EQ(manager()->getCurWindowPriority(), -801000);
    EXPECT_EQ(manager()->getCurWindowZOrder(), 1000);

    CustomerLayer* a = placeWindow(-801000, 1000);
    CustomerLayer* b = placeWindow(-803000, 3000);
    EXPECT_EQ(manager()->getCurWindowPriority(), -804000);
    EXPECT_EQ(manager()->getCurWindowZOrder(), 4000);
    a->removeFromParent();
    b->removeFromParent();

    // The result is not simply the lowest priority minus 1000, which would be -804500. Two
    // children start at -803000, the first window pushes that to -804000, and this is already
    // below -803500.
    placeWindow(-803000, 1000);
    placeWindow(-803500, 2000);
    EXPECT_EQ(manager()->getCurWindowPriority(), -804000);
    windows_->removeAllChildren();

    // A child that is not a window counts in the start value but is not compared.
    windows_->addChild(engine::Node::create(), 50000);
    EXPECT_EQ(manager()->getCurWindowPriority(), -802000);
    EXPECT_EQ(manager()->getCurWindowZOrder(), 2000);
}

// Closing windows from the middle is the hard case for the stacking rule. With windows at z 1000,
// 2000 and 3000 and the first one closed, the count alone would give 3000 again, which is taken;
// the comparison lifts it to 4000. The fixed seed makes a failure repeat at the same step.
TEST_F(WindowManagerTest, RandomOpenAndCloseKeepEachNewWindowOnTop) {
    std::mt19937 random(20261227);
    std::vector<CustomerLayer*> open;
    for (int step = 0; step < 400; ++step) {
        if (!open.empty() && random() % 3 == 0) {
            std::size_t index = random() % open.size();
            // The list does not own the windows. A closed one leaves the layer and the list in the
            // same step, so the loop below does not touch a window that may be gone.
            open[index]->removeFromParent();
            open.erase(open.begin() + static_cast<long>(index));
            continue;
        }
        int priority = manager()->getCurWindowPriority();
        int z = manager()->getCurWindowZOrder();
        for (CustomerLayer* window : open) {
            ASSERT_LT(priority, window->getTouchPriority()) << "step " << step;
            ASSERT_GT(z, window->getZOrder()) << "step " << step;
        }
        CustomerLayer* window = openWindow();
        ASSERT_EQ(window->getTouchPriority(), priority);
        ASSERT_EQ(window->getZOrder(), z);
        open.push_back(window);
    }
}

TEST_F(WindowManagerTest, QueuedWindowsComeOutOnePerFrameIntoAnEmptyLayer) {
    CustomerLayer* blocking = openWindow();
    CustomerLayer* first = CustomerLayer::create(manager()->getCurWindowPriority());
    CustomerLayer* second = CustomerLayer::create(manager()->getCurWindowPriority());
    manager()->addWindowToSeq(first);
    manager()->addWindowToSeq(second);
    // Draining the pool drops the references left from create(). If the queue did not retain its
    // windows, the checks below would read freed objects.
    drainAutoreleasePool();  // the queue holds them

    manager()->tick(0);
    EXPECT_EQ(first->getParent(), nullptr);
    blocking->removeFromParent();

    manager()->tick(0);
    EXPECT_EQ(first->getParent(), windows_);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_FLOAT_EQ(first->getScale(), 0.7f);  // the open animation has started
    // A tick takes at most one window from the queue, and only when the layer is empty, so an open
    // queued window holds back the next one just as the blocking window did.
    manager()->tick(0);
    EXPECT_EQ(second->getParent(), nullptr);  // waits for the first queued one to close

    first->removeFromParent();
    manager()->tick(0);
    EXPECT_EQ(second->getParent(), windows_);
    EXPECT_EQ(manager()->getChildCount(), 1);
}

// Closing every window also takes away what the Java side draws over them: the banner advert
// (operation 203) and the web view 0.
TEST_F(WindowManagerTest, RemoveAllWindowEmptiesTheLayerAndHidesTheOverlays) {
    openWindow();
    openWindow();
    MoxWebview::getInstance()->setVisible(true);
    manager()->removeAllWindow();
    EXPECT_EQ(manager()->getChildCount(), 0);
    EXPECT_EQ(manager()->getLoadingView(), nullptr);
    // Hiding the loading view when there is none must do nothing. It is called before the recorded
    // calls are counted, so an extra call to the Java side would show up there.
    manager()->hideLoadingView();
    auto banner = java_.callsOf("thirdpartOpt");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].code, 203);
    ASSERT_EQ(java_.callsOf("closeWeb").size(), 1u);
    EXPECT_EQ(java_.callsOf("closeWeb")[0].code, 0);
    EXPECT_FALSE(MoxWebview::getInstance()->isVisible());
}

TEST_F(WindowManagerTest, ShowSecondOptWindowOpensAboveTheOpenWindows) {
    CustomerLayer* below = openWindow();
    manager()->showSecondOptWindow("Sell", "Sell it?", nullptr);
    ASSERT_EQ(manager()->getChildCount(), 2);
    // The new window has the highest z order and was added last, so it is the last child. The cast
    // fails if a different kind of window was opened.
    auto* window = dynamic_cast<SecondOptConfirmWindow*>(windows_->getChildren().back());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTouchPriority(), below->getTouchPriority() - 1000);
    EXPECT_EQ(window->getZOrder(), below->getZOrder() + 1000);
    EXPECT_FLOAT_EQ(window->getScale(), 0.7f);
}

TEST_F(WindowManagerTest, GotItemPopUpOpensAsAWindow) {
    manager()->showGetItemWindow("var/item/1.png", 3);
    ASSERT_EQ(manager()->getChildCount(), 1);
    auto* window = dynamic_cast<GetItemEffectLayer*>(windows_->getChildren()[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTouchPriority(), -801000);
    EXPECT_EQ(window->getZOrder(), 1000);
}

TEST_F(WindowManagerTest, LoadingViewOpensAboveTheWindowsInItsVisitModeAndASecondReplacesIt) {
    CustomerLayer* below = openWindow();
    LoadingView* first = manager()->createLoadingView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getViewType(), LoadingView::kVisitType);
    EXPECT_EQ(first->getTouchPriority(), below->getTouchPriority() - 1000);
    EXPECT_EQ(first->getZOrder(), below->getZOrder() + 1000);
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);  // no open animation

    // Replacing or hiding a loading view takes it out of the layer, which may hold the last
    // reference. The RefPtrs keep both views alive so that their parents can still be read.
    engine::RefPtr<LoadingView> held(first);
    engine::RefPtr<LoadingView> second(manager()->createLoadingView());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(manager()->getLoadingView(), second.get());
    manager()->hideLoadingView();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(manager()->getChildCount(), 1);
}

}  // namespace

namespace {

// Records which purchase window the material routing opens.
class RoutingProbe : public WindowManager {
public:
    std::vector<std::string> opened;
    void showBuyGoldWindows() override { opened.push_back("gold"); }
    void showBuyMoneyWindows() override { opened.push_back("money"); }
    // Records the number of different materials missing, not the amounts, followed by the animated
    // flag. It answers at once, which lets the test count the callbacks without a button being
    // tapped.
    void showMaterailNoEnoughWidnows(engine::Dictionary* missing, Callback callback, int animated) override {
        opened.push_back("materials " + std::to_string(missing->count()) + " " + std::to_string(animated));
        if (callback)
            callback(2);
    }
};

class BuyMaterialTest : public ItemRowsFixture {
protected:
    void SetUp() override {
        ItemRowsFixture::SetUp();
        probe_ = new RoutingProbe();
        // The probe has to be in place before a test asks for the manager. The suite does not
        // delete it; probe_ is only a typed view of the installed instance.
        WindowManager::replaceInstance(probe_);
        mox::Player* host = mox::Player::create();
        // The host owns 5 of item 101, and the cases are built around that number.
        host->addItems(101, 5, false);
        GameData::getInstance()->setHostPlayer(host);
    }
    void TearDown() override {
        GameData::purgeGameState();
        ItemRowsFixture::TearDown();
    }
    RoutingProbe* probe_ = nullptr;
};

// Only the first shortage found is shown. "101:5" is covered and opens nothing; "1:10;101:9" also
// lacks 4 of item 101, but the gold window comes first and alone. "101:7;201:1" lacks 2 of one
// item and 1 of another, which makes two entries and the text "materials 2 1".
TEST_F(BuyMaterialTest, LackingGoldComesFirstThenMoneyThenTheMaterialsWindow) {
    int called = 0;
    auto callback = [&called](int) { ++called; };
    const struct {
        const char* need;
        std::vector<std::string> opened;
    } cases[] = {
        {"101:5", {}},
        {"1:10;101:9", {"gold"}},
        {"2:1;101:9", {"money"}},
        {"101:7;201:1", {"materials 2 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        // The list starts anew for each case, while the callback counter runs on over all four.
        probe_->opened.clear();
        WindowManager::getInstance()->showBuyMaterial(c.need, callback, 1);
        EXPECT_EQ(probe_->opened, c.opened);
    }
    EXPECT_EQ(called, 1);  // only the materials window answers
}

}  // namespace
