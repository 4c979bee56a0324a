#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Array;
}  // namespace engine

// Base of every window, dialog, panel and touch-taking widget: a touch priority fixed at creation,
// a modal touch claim (while the layer and all its ancestors are visible it swallows every touch at
// its priority), the window open animation, and a stack of child layers shown one at a time.
class CustomerLayer : public engine::Layer {
public:
    // Slide distance and time of the child-layer transitions.
    static constexpr float kSlideDistance = 320;
    static constexpr float kSlideDuration = 0.2f;
    // Draw order of a pushed child layer.
    static constexpr int kChildLayerZOrder = 1000;
    // Tag of a child layer's running slide.
    static constexpr int kSlideActionTag = 0x5e1de;

    static CustomerLayer* create(int priority) { return createWithPriority<CustomerLayer>(priority); }
    ~CustomerLayer() override;

    // Initialises the layer and enables touch (registered when it enters the running scene).
    bool init() override;
    // Targeted at the layer's priority, swallowing what it claims.
    void registerTouch() override;
    // Claims every touch while this layer and every ancestor are visible; the position is not read.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    // The window open animation: a half-black backdrop behind the content, then 0.7 -> 1.06 -> 1.0.
    void showWindowAni();

    // Child-layer stack.
    void pushNormalLayer(CustomerLayer* layer, bool animated);
    void replaceCurLayer(CustomerLayer* layer, bool animated);
    void popNormalLayer(CustomerLayer* layer, bool animated);
    void popCurNormalLayer(bool animated);
    // Back to the first stacked layer; the others leave the stack (slides only when noAnimation is false).
    void popToTopLayer(bool noAnimation);
    // A stacked layer asks its parent to pop it; a stack owner closes its current child.
    virtual void closeCurLayer();
    // As closeCurLayer; with neither parent nor current child, closes the last stacked layer, or with
    // an empty stack removes every child.
    void closeChildLayer();
    void clearAllChild();

    // Transition hooks; nothing in the base.
    virtual void cViewWillAppear() {}
    virtual void cViewDidAppear() {}
    virtual void cViewWillDisAppear() {}
    virtual void cViewDidDisappear() {}

    // Slides of a child layer (0.2 s each) to and from its home position.
    void showPushLeftAni(CustomerLayer* layer);
    void showPushRightAni(CustomerLayer* layer);
    void showPopLeftAni(CustomerLayer* layer, bool remove);
    void showPopRightAni(CustomerLayer* layer);

    CustomerLayer* getParentLayer() const { return parentLayer_; }
    CustomerLayer* getCurLayer() const { return curLayer_; }
    engine::Array* getChildLayers() const { return childLayers_; }
    const engine::Point& getHomePosition() const { return homePosition_; }

protected:
    CustomerLayer();
    friend class engine::Layer;  // its createWithPriority builds the plain form

private:
    void stackLayer(CustomerLayer* layer, bool animated, bool replace);
    static void stopSlide(CustomerLayer* layer);
    static void runSlide(CustomerLayer* layer, const engine::Point& to, std::function<void()> atEnd);

    CustomerLayer* parentLayer_ = nullptr;  // not retained: it holds this layer as a child
    CustomerLayer* curLayer_ = nullptr;     // held by the stack
    engine::Array* childLayers_ = nullptr;  // retained
    engine::Point homePosition_;
};
