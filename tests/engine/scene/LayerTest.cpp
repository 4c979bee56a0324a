/*
 * Checks how layers receive touches and the back key while they are part of the running scene. A
 * small modal layer logs what reaches it, and the tests compare the whole log, which proves order
 * and silence as well as arrival. Touches go to the lowest priority number first and stop at the
 * layer that claims them. Several tests remove a layer from inside its own callback; they drain
 * the autorelease pool beforehand so that the scene really holds the last reference.
 */
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A modal layer in the way the game's windows use it: claims every touch while it and its
// ancestors are visible, at the priority it was made with.
class ModalLayer : public Layer {
public:
    // The priority is set before touches are enabled, so the layer has its right place from its
    // first registration. The result is autoreleased: a caller that wants it beyond the next drain
    // must add it to a parent or retain it.
    static ModalLayer* create(Log* log, std::string name, int priority) {
        auto* layer = new ModalLayer(log, std::move(name));
        layer->setTouchPriority(priority);
        layer->init();
        layer->setTouchEnabled(true);
        return static_cast<ModalLayer*>(layer->autorelease());
    }
    bool touchBegan(Touch* touch, Event*) override {
        // Logged before the decision, so a layer that was asked but declined still leaves a line.
        write("began", touch);
        if (onBegan)
            onBegan(this);
        // The return value is the claim: true brings the layer the later moves and the end of this
        // touch, false lets the next layer be asked.
        return isVisibleWithAncestors();
    }
    void touchMoved(Touch* touch, Event*) override { write("moved", touch); }
    void touchEnded(Touch* touch, Event*) override {
        write("ended", touch);
        if (onEnded)
            onEnded(this);
    }
    // Called with the whole group of touches when the layer is in AllAtOnce mode, so only their
    // number is logged.
    void touchesBegan(const std::vector<Touch*>& touches, Event*) override {
        log_->push_back(name_ + " all began x" + std::to_string(touches.size()));
    }
    void keyBackClicked() override {
        log_->push_back(name_ + " back");
        if (onBack)
            onBack(this);
    }
    std::function<void(ModalLayer*)> onBegan, onEnded, onBack;

private:
    ModalLayer(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void write(const char* phase, const Touch* touch) {
        // The x is logged in the layer's own coordinates and cut to an integer. An unmoved,
        // unscaled layer shares the window's origin, so a tap at (10, 10) logs "window began 10".
        const Point local = convertTouchToNodeSpace(touch);
        log_->push_back(name_ + " " + phase + " " + std::to_string(static_cast<int>(local.x)));
    }
    Log* log_;
    std::string name_;
};

class LayerTest : public test::HeadlessRuntime {
protected:
    TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    Log log;
};

TEST_F(LayerTest, TouchRegistrationFollowsTheRunningScene) {
    // The RefPtr keeps the layer alive through removeFromParent, so it can be examined and added
    // again.
    RefPtr<ModalLayer> layer(ModalLayer::create(&log, "window", -801000));
    // Enabling touches is not enough to be registered: the layer must also be in the running
    // scene.
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(layer.get())));
    scene()->addChild(layer.get());
    EXPECT_TRUE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(layer.get())));
    tap({10, 10});
    EXPECT_EQ(log, (Log{"window began 10", "window ended 10"}));
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(layer.get())));
    scene()->addChild(layer.get());
    layer->setTouchEnabled(false);
    // Here the layer is still in the scene, so switching touches off must end the registration by
    // itself.
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TargetedTouchDelegate*>(layer.get())));
}

TEST_F(LayerTest, LowerPriorityWindowGetsTheTouchAndHiddenParentsStopClaiming) {
    Layer* host = Layer::create();
    scene()->addChild(host);
    host->addChild(ModalLayer::create(&log, "older", -800000));
    Layer* hidden = Layer::create();
    host->addChild(hidden);
    hidden->addChild(ModalLayer::create(&log, "underHiddenParent", -802000));
    hidden->setVisible(false);
    host->addChild(ModalLayer::create(&log, "newer", -801000));
    tap({5, 5});
    // The layer at -802000 is asked first but declines because its parent is hidden. The one at
    // -801000 then claims the touch, and "older" at -800000 hears nothing.
    EXPECT_EQ(log, (Log{"underHiddenParent began 5", "newer began 5", "newer ended 5"}));
}

TEST_F(LayerTest, EqualPriorityTopDialogWins) {
    scene()->addChild(ModalLayer::create(&log, "first", -2201000));
    scene()->addChild(ModalLayer::create(&log, "second", -2201000));
    tap({1, 1});
    // With equal priorities the layer added later is asked first, as it is the one drawn on top.
    EXPECT_EQ(log, (Log{"second began 1", "second ended 1"}));
}

TEST_F(LayerTest, LayerClosingItselfFromItsTouchSurvivesTheCallback) {
    ModalLayer* window = ModalLayer::create(&log, "window", -801000);
    scene()->addChild(window);
    window->onEnded = [&](ModalLayer* self) {
        self->removeFromParent();  // the scene held the only reference
        // The layer is used again after leaving its parent, so it must be kept alive until its
        // callback has returned.
        log.push_back(self->isRunning() ? "still running" : "closed");
    };
    ModalLayer* below = ModalLayer::create(&log, "below", -800000);
    scene()->addChild(below);
    // Drops the pool's references; without this the window would outlive its removal and the test
    // would prove nothing.
    drainAutoreleasePool();
    tap({3, 3});
    // The window has left the scene by now, so this tap goes straight to the layer below.
    tap({4, 4}, 1);
    EXPECT_EQ(log, (Log{"window began 3", "window ended 3", "closed", "below began 4", "below ended 4"}));
}

TEST_F(LayerTest, LayerClosingItselfInBeganDoesNotClaim) {
    ModalLayer* window = ModalLayer::create(&log, "window", -801000);
    window->onBegan = [](ModalLayer* self) { self->removeFromParent(); };
    scene()->addChild(window);
    scene()->addChild(ModalLayer::create(&log, "below", -800000));
    drainAutoreleasePool();
    tap({2, 2});
    // The window is asked first and logs it, but has left the scene when its callback returns. The
    // same touch therefore goes on to "below", which also gets its end.
    EXPECT_EQ(log, (Log{"window began 2", "below began 2", "below ended 2"}));
}

TEST_F(LayerTest, ChangingThePriorityWhileRegisteredTakesEffect) {
    ModalLayer* a = ModalLayer::create(&log, "a", -10);
    ModalLayer* b = ModalLayer::create(&log, "b", -20);
    scene()->addChild(a);
    scene()->addChild(b);
    // At -20, b was ahead of a at -10. Moving a to -30 must reorder layers that are already
    // registered, or b would still take the tap.
    a->setTouchPriority(-30);
    tap({0, 0});
    EXPECT_EQ(log, (Log{"a began 0", "a ended 0"}));
}

// A window moved up the stack (or made to swallow) while a finger drags on it keeps that finger.
TEST_F(LayerTest, PriorityOrSwallowChangeDuringADragKeepsTheDrag) {
    struct Case {
        const char* name;
        std::function<void(Layer*)> change;
    } cases[] = {
        {"priority", [](Layer* layer) { layer->setTouchPriority(-40); }},
        {"swallow", [](Layer* layer) { layer->setSwallowsTouches(false); }},
    };
    for (const Case& c : cases) {
        log.clear();
        ModalLayer* window = ModalLayer::create(&log, "window", -10);
        scene()->addChild(window);
        touchBegan({1, 1});
        // The change falls between the start and the move of one touch. Were the layer registered
        // afresh and its claim forgotten, the moved and ended lines would be missing.
        c.change(window);
        touchMoved({2, 2});
        touchEnded({3, 3});
        EXPECT_EQ(log, (Log{"window began 1", "window moved 2", "window ended 3"})) << c.name;
        // Removed so that the next case starts with its own window alone in the scene.
        window->removeFromParent();
    }
}

TEST_F(LayerTest, MultiTouchModeGetsAllTouchesAtOnce) {
    ModalLayer* map = ModalLayer::create(&log, "map", 0);
    map->setTouchMode(Layer::TouchMode::AllAtOnce);
    scene()->addChild(map);
    dispatcher()->touchesBegan({{0, {1, 1}}, {1, {9, 9}}});
    // Both touches arrive in one call, and no "map began" line appears, so the one-by-one
    // callbacks are not used in this mode.
    EXPECT_EQ(log, (Log{"map all began x2"}));
}

TEST_F(LayerTest, BackKeyReachesKeypadLayersInTheRunningScene) {
    ModalLayer* root = ModalLayer::create(&log, "root", 0);
    root->setKeypadEnabled(true);
    ModalLayer* dialog = ModalLayer::create(&log, "dialog", 0);
    dialog->setKeypadEnabled(true);
    // The dialog leaves the scene while the key is still being handed round, so the dispatcher
    // must cope with its list changing under it.
    dialog->onBack = [](ModalLayer* self) { self->removeFromParent(); };
    scene()->addChild(root);
    scene()->addChild(dialog);
    drainAutoreleasePool();
    director()->getKeypadDispatcher()->dispatchBackClicked();
    director()->getKeypadDispatcher()->dispatchBackClicked();
    // The first press reaches both layers in the order they were added; the second finds only
    // root, since the dialog has gone.
    EXPECT_EQ(log, (Log{"root back", "dialog back", "root back"}));
    root->setKeypadEnabled(false);
    director()->getKeypadDispatcher()->dispatchBackClicked();
    // The log still has its three lines, so a layer with the keypad switched off gets no further
    // presses.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LayerTest, LayerFillsTheWindowAndScalesAroundItsCentre) {
    Layer* layer = Layer::create();
    scene()->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), director()->getWinSize());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // The anchor point is ignored for placing, so the layer's corner sits on the window's corner
    // even though scaling works around the centre.
    EXPECT_TRUE(layer->convertToWorldSpace({0, 0}).fuzzyEquals({0, 0}, 1e-3f));
    layer->setScale(0.7f);
    // Scaling by 0.7 around (480, 320) moves the corner inwards by 0.3 of that distance: 480 * 0.3
    // = 144 and 320 * 0.3 = 96. The centre itself stays where it is.
    EXPECT_TRUE(layer->convertToWorldSpace({0, 0}).fuzzyEquals({144, 96}, 1e-3f));
    EXPECT_TRUE(layer->convertToWorldSpace({480, 320}).fuzzyEquals({480, 320}, 1e-3f));
}

}  // namespace
}  // namespace engine
