#pragma once

#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can take touches and the back key. With touch enabled it is registered
// with the touch dispatcher while it is in the running scene (registerTouch on enter, removed on
// exit): one touch at a time at its priority (swallowing by default), or all touches at once
// (multi-touch mode, for pinch). With the keypad enabled it gets keyBackClicked.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { OneByOne, AllAtOnce };

    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers with the touch dispatcher as the mode says; derived layers may register otherwise.
    // Also called again, while registered, when the priority or swallow flag changes: the dispatcher
    // then updates the registration in place and the layer keeps the touches it has claimed.
    virtual void registerTouch();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Touch handlers: a plain layer claims nothing.
    bool touchBegan(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

    // The creation pattern of layers that take touches at a given priority: construct, store the
    // priority, init; the object auto-released, or null when init fails. T's constructor must be
    // reachable from here (public, or engine::Layer a friend).
    template <typename T>
    static T* createWithPriority(int priority) {
        T* layer = new T();
        layer->setTouchPriority(priority);
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

private:
    void unregisterTouch();
    void reregisterTouch();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::OneByOne;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace engine
