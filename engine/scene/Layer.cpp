#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorDefault(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer::~Layer() {
    // Normally gone since onExit; a layer dropped without leaving a scene must not stay registered.
    if (Director* director = Director::peekInstance()) {
        director->getTouchDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
        director->getTouchDispatcher()->removeDelegate(static_cast<StandardTouchDelegate*>(this));
        director->getKeypadDispatcher()->removeDelegate(this);
    }
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<Layer*>(layer->autorelease());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerTouch() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce) {
        dispatcher->addStandardDelegate(this, touchPriority_);
    } else {
        dispatcher->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    }
}

void Layer::unregisterTouch() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::reregisterTouch() {
    if (!touchEnabled_ || !isRunning())
        return;
    // Registering again changes the priority and swallow flag in place: the touches the layer has
    // claimed stay its own, so a drag under way goes on.
    registerTouch();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode)
        return;
    touchMode_ = mode;
    // Another kind of handler: the old registration goes (with the touches it had claimed).
    if (touchEnabled_ && isRunning()) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority)
        return;
    touchPriority_ = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows)
        return;
    swallowsTouches_ = swallows;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled)
        return;
    keypadEnabled_ = enabled;
    if (!isRunning())
        return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
}

bool Layer::touchBegan(Touch*, Event*) {
    return false;
}

void Layer::onEnter() {
    // Registered before the children enter, so that among equal priorities a child (registered
    // later) is served before its layer.
    if (touchEnabled_)
        registerTouch();
    if (keypadEnabled_)
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_)
        unregisterTouch();
    if (keypadEnabled_)
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
