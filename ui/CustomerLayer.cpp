/*
 * Gives a layer its modal touch claim, its opening animation and a stack of child layers. Push and
 * replace go through stackLayer, while the pops take layers off again; both update the stack, the
 * current layer and the parent pointers at once. The slides only finish the visible part later, in
 * their end steps. The stack array keeps the layers alive and the other pointers are plain ones,
 * so they have to change together with it.
 */
#include "ui/CustomerLayer.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"

namespace {

// The open animation: a half-black backdrop scaled to cover the screen while the window is small.
constexpr engine::Color4B kBackdropColor{0, 0, 0, 127};
constexpr float kBackdropScale = 2;
constexpr int kBackdropZOrder = -1;
constexpr float kOpenStartScale = 0.7f;
constexpr float kOpenOvershootScale = 1.06f;
constexpr float kOpenOvershootTime = 0.15f;
constexpr float kOpenSettleTime = 0.07f;

}  // namespace

CustomerLayer::CustomerLayer() : childLayers_(engine::retained(engine::Array::create())) {}

CustomerLayer::~CustomerLayer() {
    // A stacked layer that outlives this one must not point back at it.
    for (engine::Ref* object : *childLayers_)
        static_cast<CustomerLayer*>(object)->parentLayer_ = nullptr;
    engine::releaseAndClear(childLayers_);
}

bool CustomerLayer::init() {
    if (!engine::Layer::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void CustomerLayer::registerTouch() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                               true);
}

bool CustomerLayer::touchBegan(engine::Touch*, engine::Event*) {
    return isVisibleWithAncestors();
}

void CustomerLayer::showWindowAni() {
    engine::Size size = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* backdrop = engine::LayerColor::create(kBackdropColor, size.width, size.height);
    backdrop->setPosition(0, 0);
    // The backdrop is a child and shrinks with the window: at the opening scale of 0.7, its own
    // scale of 2 still gives 1.4 times the screen size.
    backdrop->setScale(kBackdropScale);
    addChild(backdrop, kBackdropZOrder);
    setScale(kOpenStartScale);
    runAction(engine::Sequence::create({engine::ScaleTo::create(kOpenOvershootTime, kOpenOvershootScale),
                                        engine::ScaleTo::create(kOpenSettleTime, 1.0f)}));
}

// Shared by push and replace. The new layer is added to the tree first, then the previous one is
// slid away, hidden or removed, and only then does the new one become current.
void CustomerLayer::stackLayer(CustomerLayer* layer, bool animated, bool replace) {
    // A layer shown elsewhere (or still sliding out of this one) is not taken.
    if (!layer || layer->parentLayer_ || layer->getParent() || childLayers_->containsObject(layer))
        return;
    layer->parentLayer_ = this;
    // Recorded before a slide moves the layer, because every later slide in ends at this position.
    layer->homePosition_ = layer->getPosition();
    addChild(layer, kChildLayerZOrder);

    // Holds the previous layer through the rest of the method, since a replace takes it out of the
    // array that kept it alive.
    engine::RefPtr<CustomerLayer> previous(curLayer_);
    if (previous && replace) {
        childLayers_->removeObject(previous.get());
        // Without a parent pointer the replaced layer no longer sends close requests here and can
        // be stacked again once it is off the tree.
        previous->parentLayer_ = nullptr;
    }
    if (animated) {
        if (previous) {
            showPopLeftAni(previous.get(), replace);
            showPushLeftAni(layer);
        } else {
            showPushRightAni(layer);
        }
    } else if (previous) {
        // A covered layer stays stacked (and is put back when revealed); a replaced one is gone.
        previous->removeFromParent();
    }
    curLayer_ = layer;
    // Appending keeps the current layer last in the array, which is why a pop finds the layer to
    // reveal directly before it.
    childLayers_->addObject(layer);
}

void CustomerLayer::pushNormalLayer(CustomerLayer* layer, bool animated) {
    stackLayer(layer, animated, false);
}

void CustomerLayer::replaceCurLayer(CustomerLayer* layer, bool animated) {
    stackLayer(layer, animated, true);
}

void CustomerLayer::popNormalLayer(CustomerLayer* layer, bool animated) {
    std::size_t index = childLayers_->indexOfObject(layer);
    if (index == engine::Array::npos)
        return;
    // Keeps the layer alive until the method ends, as the array gives up its hold on the next
    // line.
    engine::RefPtr<CustomerLayer> hold(layer);
    childLayers_->removeObjectAtIndex(index);
    layer->parentLayer_ = nullptr;
    if (layer != curLayer_)
        return;

    // With no layer beneath to reveal, the last one is removed at once, even when an animated pop
    // was asked for.
    if (index == 0) {
        curLayer_ = nullptr;
        layer->removeFromParent();
        return;
    }
    // Removing the popped entry moves only later ones, so index - 1 is still the layer just
    // beneath it.
    auto* revealed = static_cast<CustomerLayer*>(childLayers_->objectAtIndex(index - 1));
    curLayer_ = revealed;
    // A push without animation took the covered layer off the tree, while an animated one only hid
    // it and left it a child.
    if (revealed->getParent() != this)
        addChild(revealed, kChildLayerZOrder);
    // It may still be sliding out under the layer now leaving: that slide would hide it at its end.
    stopSlide(revealed);
    // Also ends a slide in that is still running, whose end step would turn the leaving layer's
    // touch on again.
    stopSlide(layer);
    revealed->setVisible(true);
    if (animated) {
        showPopRightAni(layer);
        showPushRightAni(revealed);
    } else {
        // Where its slide back would have left it, touch on (a slide out may have turned it off).
        layer->removeFromParent();
        revealed->setPosition(revealed->homePosition_);
        revealed->setTouchEnabled(true);
    }
}

void CustomerLayer::popCurNormalLayer(bool animated) {
    if (curLayer_)
        popNormalLayer(curLayer_, animated);
}

// The flag works the other way round from the other pops: true means no slide. With one stacked
// layer or none, nothing is popped.
void CustomerLayer::popToTopLayer(bool noAnimation) {
    if (!curLayer_ || childLayers_->count() <= 1)
        return;
    auto* first = static_cast<CustomerLayer*>(childLayers_->objectAtIndex(0));
    if (first->getParent() != this)
        addChild(first, kChildLayerZOrder);
    stopSlide(first);
    first->setVisible(true);
    if (first == curLayer_)
        return;

    // The first layer becomes current; every later one leaves the stack and this layer, the shown one
    // through its slide when animated.
    engine::RefPtr<CustomerLayer> shown(curLayer_);
    // Holds each layer after the array lets go of it. With A, B and C stacked and C shown, C and
    // then B are dropped; B leaves the tree at once, while C stays in it for its slide when
    // animated.
    std::vector<engine::RefPtr<CustomerLayer>> dropped;
    while (childLayers_->count() > 1) {
        dropped.emplace_back(static_cast<CustomerLayer*>(childLayers_->lastObject()));
        childLayers_->removeLastObject();
        dropped.back()->parentLayer_ = nullptr;
    }
    curLayer_ = first;
    for (auto& layer : dropped) {
        if (layer != shown || noAnimation)
            layer->removeFromParent();
    }
    if (!noAnimation) {
        showPopRightAni(shown.get());
        showPushRightAni(first);
    }
}

void CustomerLayer::closeCurLayer() {
    if (parentLayer_) {
        // The request goes one level up, where the parent pops its own current layer with a slide.
        parentLayer_->popCurNormalLayer(true);
    } else if (curLayer_) {
        // The child has this layer as its parent, so in the base form the call comes back here as
        // an animated pop of the current child.
        curLayer_->closeCurLayer();
    }
}

void CustomerLayer::closeChildLayer() {
    if (parentLayer_ || curLayer_) {
        closeCurLayer();
    } else if (!childLayers_->empty()) {
        static_cast<CustomerLayer*>(childLayers_->lastObject())->closeCurLayer();
    } else {
        removeAllChildren();
    }
}

// Empties the stack without slides or hooks. Parent pointers are cleared first, because a layer
// held elsewhere outlives the removal and must not point back here.
void CustomerLayer::clearAllChild() {
    for (engine::Ref* object : *childLayers_)
        static_cast<CustomerLayer*>(object)->parentLayer_ = nullptr;
    childLayers_->removeAllObjects();
    removeAllChildren();
    curLayer_ = nullptr;
}

void CustomerLayer::stopSlide(CustomerLayer* layer) {
    layer->stopActionByTag(kSlideActionTag);
}

void CustomerLayer::runSlide(CustomerLayer* layer, const engine::Point& to, std::function<void()> atEnd) {
    // One slide per layer: the end step of an earlier one would undo this one (hide or remove it).
    stopSlide(layer);
    // The end step runs only after the full move, so a slide stopped midway never hides or removes
    // its layer.
    engine::Action* slide = engine::Sequence::create(
        {engine::MoveTo::create(kSlideDuration, to), engine::CallFunc::create(std::move(atEnd))});
    // stopSlide finds the slide by this tag and leaves the layer's other actions running.
    slide->setTag(kSlideActionTag);
    layer->runAction(slide);
}

// Starts one slide distance to the right of the present position: a layer whose home is x = 0
// jumps to 320 and moves back to 0. Touch is enabled only on arrival.
void CustomerLayer::showPushLeftAni(CustomerLayer* layer) {
    layer->cViewWillAppear();
    layer->setPosition(layer->getPositionX() + kSlideDistance, layer->getPositionY());
    runSlide(layer, layer->homePosition_, [layer] {
        layer->setTouchEnabled(true);
        layer->cViewDidAppear();
    });
}

// Starts from wherever the layer stands. A covered layer comes back from the left, while a first
// layer already at home does not move and just gets its touch and cViewDidAppear after the slide
// time.
void CustomerLayer::showPushRightAni(CustomerLayer* layer) {
    layer->cViewWillAppear();
    runSlide(layer, layer->homePosition_, [layer] {
        layer->setTouchEnabled(true);
        layer->cViewDidAppear();
    });
}

void CustomerLayer::showPopLeftAni(CustomerLayer* layer, bool remove) {
    layer->cViewWillDisAppear();
    // Turned off before the move, so the leaving layer takes no touches while it is still visible.
    layer->setTouchEnabled(false);
    runSlide(layer, engine::Point(-kSlideDistance, layer->getPositionY()), [layer, remove] {
        // A layer being replaced leaves the tree without cViewDidDisappear; one that is only
        // covered stays a hidden child and gets the call.
        if (remove) {
            layer->removeFromParent();
        } else {
            layer->setVisible(false);
            layer->cViewDidDisappear();
        }
    });
}

// The layer has already left the stack, so being a child of this one is what keeps it alive until
// the end step removes it. No transition hook is called.
void CustomerLayer::showPopRightAni(CustomerLayer* layer) {
    layer->setTouchEnabled(false);
    runSlide(layer, engine::Point(kSlideDistance, layer->getPositionY()),
             [layer] { layer->removeFromParent(); });
}
