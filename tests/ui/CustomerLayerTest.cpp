/*
 * Exercises the window base class: touch swallowing by priority, the opening animation, closing
 * from its own button, and the stack of child layers. A probe subclass counts the touches it
 * claims and reports its destruction. The stack tests push, pop and replace probes on one owner,
 * then compare the stack with the scene tree, since a layer can be stacked without a parent or
 * have a parent without being stacked. Animated changes update the stack at once but finish the
 * positions, visibility and parents only after the frames have been stepped.
 */
#include "ui/CustomerLayer.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/MenuItemSingleImage.h"

namespace {

// A window that records which touches reach it and whether it is gone.
class ProbeWindow : public CustomerLayer {
public:
    static ProbeWindow* create(int priority) { return createWithPriority<ProbeWindow>(priority); }
    ProbeWindow() = default;
    // Writes through a borrowed flag that must outlive the window; null means that nobody is
    // watching.
    ~ProbeWindow() override {
        if (destroyed)
            *destroyed = true;
    }
    // Reads the priority before the base init runs, so a priority stored only later would show up
    // as a wrong value.
    bool init() override {
        priorityAtInit = getTouchPriority();
        return CustomerLayer::init();
    }
    // The base class decides; only a claimed touch is counted.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override {
        if (!CustomerLayer::touchBegan(touch, event))
            return false;
        ++began;
        return true;
    }
    void touchEnded(engine::Touch*, engine::Event*) override { ++ended; }

    int priorityAtInit = 0;
    int began = 0;
    int ended = 0;
    bool* destroyed = nullptr;
};

class CustomerLayerTest : public ui::test::UiFixture {};

TEST_F(CustomerLayerTest, PriorityIsStoredBeforeInit) {
    ProbeWindow* window = ProbeWindow::create(-801000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->priorityAtInit, -801000);
    EXPECT_EQ(window->getTouchPriority(), -801000);
    EXPECT_TRUE(window->isTouchEnabled());
    EXPECT_EQ(window->getContentSize(), engine::Director::getInstance()->getWinSize());
}

TEST_F(CustomerLayerTest, VisibleWindowSwallowsEveryTouchAtItsPriority) {
    // The lowest number is served first, so the order here is upper, lower, behind.
    ProbeWindow* behind = ProbeWindow::create(0);
    ProbeWindow* lower = ProbeWindow::create(-800000);
    ProbeWindow* upper = ProbeWindow::create(-801000);
    scene()->addChild(behind);
    scene()->addChild(upper);  // added first: priority, not order, decides
    scene()->addChild(lower);

    tap({5, 5});  // far from any content: the position is not read
    EXPECT_EQ(upper->began, 1);
    EXPECT_EQ(upper->ended, 1);
    EXPECT_EQ(lower->began, 0);
    EXPECT_EQ(behind->began, 0);

    // A hidden window no longer claims touches, so the next priority gets this one.
    upper->setVisible(false);
    tap({5, 5});
    EXPECT_EQ(upper->began, 1);
    EXPECT_EQ(lower->began, 1);

    // A visible window inside a hidden parent lets touches pass.
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    // Ahead of all the others, so only the hidden parent can keep the touch from it.
    ProbeWindow* nested = ProbeWindow::create(-900000);
    holder->addChild(nested);
    holder->setVisible(false);
    tap({5, 5});
    EXPECT_EQ(nested->began, 0);
    // The upper window is still hidden, so the touch falls through to the lower one.
    EXPECT_EQ(lower->began, 2);
    holder->setVisible(true);
    tap({5, 5});
    EXPECT_EQ(nested->began, 1);
    EXPECT_EQ(lower->began, 2);
}

TEST_F(CustomerLayerTest, OpenAnimationGrowsPastFullSizeAndSettles) {
    // At 0.01 seconds a frame, the 15 frames below reach 0.15 seconds, near the peak, and the 7
    // after them 0.22, when the animation is over.
    engine::Director::getInstance()->setAnimationInterval(0.01);
    ProbeWindow* window = ProbeWindow::create(-801000);
    scene()->addChild(window);
    window->showWindowAni();

    EXPECT_FLOAT_EQ(window->getScale(), 0.7f);
    ASSERT_EQ(window->getChildrenCount(), 1u);
    auto* backdrop = dynamic_cast<engine::LayerColor*>(window->getChildren().front());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getZOrder(), -1);
    EXPECT_EQ(backdrop->getOpacity(), 127);
    EXPECT_EQ(backdrop->getColor(), (engine::Color3B{0, 0, 0}));
    // The backdrop shrinks with its window: at the starting scale of 0.7 it still covers 0.7 * 2 =
    // 1.4 times the screen.
    EXPECT_FLOAT_EQ(backdrop->getScale(), 2.0f);
    EXPECT_EQ(backdrop->getContentSize(), engine::Director::getInstance()->getWinSize());

    stepFrames(15);
    EXPECT_NEAR(window->getScale(), 1.06f, 1e-3);
    stepFrames(7);
    EXPECT_FLOAT_EQ(window->getScale(), 1.0f);
    EXPECT_EQ(window->numberOfRunningActions(), 0u);
    EXPECT_EQ(window->getChildrenCount(), 1u);  // the backdrop stays
}

TEST_F(CustomerLayerTest, WindowClosingItselfFromItsOwnButtonIsSafe) {
    // Declared outside the block because the window's destructor writes to it later.
    bool destroyed = false;
    {
        ProbeWindow* window = ProbeWindow::create(-801000);
        window->destroyed = &destroyed;
        writeArt("ui/util/001036.png", 40, 40);
        // The callback captures a plain pointer. A counted reference would form a cycle from
        // window to menu to button and back, and the window would never be destroyed.
        MenuItemSingleImage* close = MenuItemSingleImage::create(
            "ui/util/001036.png", [window](engine::Ref*) { window->removeFromParent(); });
        close->setPosition(100, 100);
        engine::Menu* menu = engine::Menu::createWithItems({close});
        menu->setPosition(0, 0);
        // The button must be served before its window, which would otherwise swallow the tap.
        menu->setTouchPriority(window->getTouchPriority() - 128);
        window->addChild(menu);
        scene()->addChild(window);
    }
    // Drops the references left from creation, so the scene's is the one that keeps the window
    // alive and the button's callback releases it while the tap is still being handled.
    drainAutoreleasePool();
    tap({100, 100});
    drainAutoreleasePool();
    EXPECT_TRUE(destroyed);
    // More frames and a second tap at the same place would touch the dead window if anything still
    // pointed to it.
    stepFrames(3);
    tap({100, 100});
}

// One owner in the scene and three loose layers, all at the same priority, for the tests to stack.
class ChildStackTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        owner = ProbeWindow::create(-801000);
        scene()->addChild(owner);
        for (auto*& layer : layers) {
            layer = ProbeWindow::create(-802000);
            // A place away from the origin shows whether a slide brings a layer back to its own
            // position and not merely to zero.
            layer->setPosition(10, 20);
            // The tests look at layers after they left the tree, so the fixture holds a reference
            // that TearDown gives back.
            layer->retain();
        }
    }
    void TearDown() override {
        for (ProbeWindow* layer : layers)
            layer->release();
        UiFixture::TearDown();
    }
    // Counts covered layers as well as the current one.
    std::size_t stacked() const { return owner->getChildLayers()->count(); }

    ProbeWindow* owner = nullptr;
    ProbeWindow* layers[3] = {};
};

TEST_F(ChildStackTest, PushWithoutAnimationCoversAndPopRevealsAgain) {
    ProbeWindow *a = layers[0], *b = layers[1];
    owner->pushNormalLayer(a, false);
    owner->pushNormalLayer(b, false);
    EXPECT_EQ(owner->getCurLayer(), b);
    EXPECT_EQ(stacked(), 2u);
    EXPECT_EQ(a->getParent(), nullptr);  // covered: off screen, still stacked
    EXPECT_EQ(b->getParent(), owner);
    EXPECT_EQ(b->getZOrder(), CustomerLayer::kChildLayerZOrder);
    EXPECT_EQ(b->getParentLayer(), owner);

    // Stacked already, or stacked elsewhere: nothing changes.
    owner->pushNormalLayer(a, false);
    ProbeWindow* other = ProbeWindow::create(0);
    // The layer belongs to the first owner's stack, so another owner refuses it and its own stack
    // stays empty.
    other->pushNormalLayer(b, false);
    EXPECT_EQ(stacked(), 2u);
    EXPECT_EQ(other->getChildLayers()->count(), 0u);
    EXPECT_EQ(owner->getCurLayer(), b);

    owner->popCurNormalLayer(false);
    EXPECT_EQ(owner->getCurLayer(), a);
    EXPECT_EQ(a->getParent(), owner);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(stacked(), 1u);

    owner->popCurNormalLayer(false);
    EXPECT_EQ(owner->getCurLayer(), nullptr);
    EXPECT_EQ(stacked(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getParentLayer(), nullptr);
}

TEST_F(ChildStackTest, AnimatedPushSlidesAndClosingAChildSlidesBack) {
    ProbeWindow *a = layers[0], *b = layers[1];
    owner->pushNormalLayer(a, true);
    // 0.3 seconds is longer than a slide, so positions read afterwards are final.
    stepSeconds(0.3);
    EXPECT_EQ(a->getPosition(), engine::Point(10, 20));

    owner->pushNormalLayer(b, true);
    // The new layer starts one slide distance to the right of its own place, while the covered one
    // stops taking touches at once.
    EXPECT_EQ(b->getPosition(), engine::Point(10 + CustomerLayer::kSlideDistance, 20));
    EXPECT_FALSE(a->isTouchEnabled());
    stepSeconds(0.3);
    EXPECT_EQ(b->getPosition(), engine::Point(10, 20));
    // The covered layer ends at minus the slide distance, not at 10 minus it. It is hidden but
    // keeps its parent, unlike after a push without animation.
    EXPECT_EQ(a->getPosition(), engine::Point(-CustomerLayer::kSlideDistance, 20));
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getParent(), owner);

    b->closeCurLayer();  // asks its parent to pop it, animated
    // The stack changes at once; the closed layer leaves its parent only when the slide is over.
    EXPECT_EQ(owner->getCurLayer(), a);
    EXPECT_TRUE(a->isVisible());
    stepSeconds(0.3);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(a->getPosition(), engine::Point(10, 20));
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_EQ(stacked(), 1u);
}

TEST_F(ChildStackTest, PopWithinThePushSlideLeavesTheRevealedLayerVisible) {
    ProbeWindow *a = layers[0], *b = layers[1];
    owner->pushNormalLayer(a, false);
    owner->pushNormalLayer(b, true);
    stepSeconds(0.1);  // a is half way out
    owner->popCurNormalLayer(true);
    // The push slide would end by hiding the covered layer. The pop has to cancel that step, or
    // the revealed layer would vanish 0.2 seconds later.
    stepSeconds(0.3);  // past the end of a's first slide
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getPosition(), engine::Point(10, 20));
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_EQ(b->getParent(), nullptr);

    // The same without animation on the way back.
    owner->pushNormalLayer(b, true);
    stepSeconds(0.1);
    owner->popCurNormalLayer(false);
    // Without an animation back, the unfinished slide must still be stopped, or it would carry the
    // layer away and hide it.
    stepSeconds(0.3);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getPosition(), engine::Point(10, 20));
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(ChildStackTest, PushingALayerThatHasAParentChangesNothing) {
    ProbeWindow* shown = layers[0];
    scene()->addChild(shown);
    // The layer already hangs in the scene, so both push and replace refuse it, and it keeps its
    // parent.
    owner->pushNormalLayer(shown, true);
    owner->replaceCurLayer(shown, false);
    EXPECT_EQ(stacked(), 0u);
    EXPECT_EQ(owner->getCurLayer(), nullptr);
    EXPECT_EQ(shown->getParent(), scene());
    EXPECT_EQ(shown->getParentLayer(), nullptr);
}

TEST_F(ChildStackTest, PoppingALayerThatIsNotCurrentOnlyUnstacksIt) {
    ProbeWindow *a = layers[0], *b = layers[1];
    owner->pushNormalLayer(a, true);
    owner->pushNormalLayer(b, true);
    stepSeconds(0.3);
    // The covered layer leaves the stack without sliding, although animation was asked for, and it
    // stays parented to the owner at its off-screen place.
    owner->popNormalLayer(a, true);
    EXPECT_EQ(stacked(), 1u);
    EXPECT_EQ(owner->getCurLayer(), b);
    EXPECT_EQ(a->getParent(), owner);
    EXPECT_EQ(a->getPosition(), engine::Point(-CustomerLayer::kSlideDistance, 20));
}

TEST_F(ChildStackTest, ReplaceAndClearAndTopLayer) {
    ProbeWindow *a = layers[0], *b = layers[1], *c = layers[2];
    owner->pushNormalLayer(a, false);
    // The new layer takes the old one's place, so the count stays at 1; the old one leaves the
    // tree once the slide is over.
    owner->replaceCurLayer(b, true);
    EXPECT_EQ(stacked(), 1u);
    EXPECT_EQ(owner->getCurLayer(), b);
    stepSeconds(0.3);
    EXPECT_EQ(a->getParent(), nullptr);

    owner->pushNormalLayer(c, false);
    // Pops down to the bottom layer of the stack. No frame is stepped before the checks, so the
    // covering layer must be gone at once even with animation asked for.
    owner->popToTopLayer(true);
    EXPECT_EQ(owner->getCurLayer(), b);
    EXPECT_EQ(stacked(), 1u);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), owner);

    // Clears the stack and the tree together, and resets the link from each layer to its owner.
    owner->clearAllChild();
    EXPECT_EQ(stacked(), 0u);
    EXPECT_EQ(owner->getCurLayer(), nullptr);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParentLayer(), nullptr);

    // Nothing stacked: closing the child layers empties the layer.
    owner->addChild(engine::Node::create());
    owner->closeChildLayer();
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

}  // namespace
