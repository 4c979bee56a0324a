/*
 * Implements the scene tree: ownership and drawing order of children, transforms, cascading
 * colour, life cycle and drawing. children_ stays sorted by z-order and arrival, so z-order
 * changes of a parented node go through reorderChild. Entering, exiting and colour updates run
 * down the tree, while transforms and displayed colours are computed on demand by walking up
 * parent_. Since virtual calls on children may change the tree, those walks go over a retained
 * copy of the list. Actions and timed callbacks live in the director's managers, keyed by node,
 * and are paused while the node is not running.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {
// Children added or reordered later are drawn after their equals; one counter for all nodes.
unsigned long long nextArrival = 0;
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return static_cast<Node*>(node->autorelease());
}

Node::~Node() {
    // The managers refer to this node by address, so its entries must go before the memory does.
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node, so its parent pointer is
        // cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
    releaseAndClear(userObject_);
}

// --- Children -------------------------------------------------------------------------------------

void Node::insertChild(Node* child) {
    child->arrival_ = nextArrival++;
    // The binary search needs a sorted list, so zOrder_ must be set before this call and the child
    // must not be in the list yet. With z-orders 0, 0, 1, a new child at 0 goes in front of the 1,
    // after both of its equals.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->zOrder_ < b->zOrder_ || (a->zOrder_ == b->zOrder_ && a->arrival_ < b->arrival_);
    });
    children_.insert(at, child);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild of null");
    assert(!child->parent_ && "child already has a parent");
    // Asserts vanish in builds that define NDEBUG, so the same conditions are tested again and the
    // call is ignored.
    if (!child || child->parent_ || child == this)
        return;
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    // parent_ is already set here, so a child that asks for its displayed opacity or colour gets
    // the value under its new parent.
    child->updateDisplayedOpacity(opacityPassedDown());
    child->updateDisplayedColor(colorPassedDown());
    if (running_) {
        child->onEnter();
        // A child added after the transition gets both calls at once; one added during it gets the
        // second when this node does.
        if (transitionFinished_)
            child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children only and returns the first match in drawing order.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child stays alive until it has been told everything (its own callbacks may drop it).
    RefPtr<Node> hold(child);
    // The child leaves while parent_ and the list still include it, so its onExit can still reach
    // its ancestors.
    if (running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // The search comes after the callbacks because they may have changed the list, which would
    // invalidate an iterator taken earlier.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;  // its onExit already took it away
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // One child at a time through removeChild, so that a node which must hear of a removal (a menu
    // forgetting its pressed item) hears of every one.
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        // Removing one child can run code that removes or moves a later one; such a child no
        // longer belongs here and is skipped.
        if (child->parent_ == this)
            removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// Moves the child without touching its reference count. insertChild gives it a new arrival number,
// so even an unchanged z-order brings it to the front of its equals: A, B, C all at 0 become B, C,
// A after reordering A to 0. A node that is not a child is ignored.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    children_.erase(it);
    child->zOrder_ = zOrder;
    insertChild(child);
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        // With no parent there is no list to keep sorted; the value is used when addChild is
        // called without a z-order.
        zOrder_ = zOrder;
    }
}

// --- Geometry -------------------------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
Point Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_)
            return false;
    }
    return true;
}

AffineTransform Node::nodeToParentTransform() const {
    // Anchor to the origin, scale, rotate, then move the anchor to the position (or, ignoring the
    // anchor, move the lower-left corner there).
    const Point anchor = getAnchorPointInPoints();
    // The virtual getter is used, so a subclass that overrides getPosition also affects the
    // transform.
    Point at = getPosition();
    if (ignoreAnchor_)
        at += anchor;
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y)
                            .concat(AffineTransform::scaling(getScaleX(), getScaleY()));
    if (rotation_ != 0)
        t = t.concat(AffineTransform::rotationDegrees(rotation_));
    return t.concat(AffineTransform::translation(at.x, at.y));
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's, from the
    // nearest to the root.
    for (const Node* node = parent_; node; node = node->parent_)
        t = t.concat(node->nodeToParentTransform());
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(Point(), contentSize_));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // The anchor point itself maps to (0, 0), and convertToWorldSpaceAR adds the same offset back.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- Colour ---------------------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    // Multiplies the node's opacity by each ancestor's, dropping the fraction at every step: 128
    // under a parent of 128 gives 128 * 128 / 255 = 64, and a grandparent of 128 brings it to 32.
    // The walk ends at the first ancestor that does not cascade, so nothing above that one counts
    // either. The wider type holds the products, and the result stays within 255.
    unsigned value = opacity_;
    for (const Node* node = parent_; node && node->cascadeOpacity_; node = node->parent_) {
        value = value * node->opacity_ / 255;
    }
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    // The same walk as for opacity, done per channel and ended by cascadeColor_; a white ancestor
    // leaves the colour unchanged.
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* node = parent_; node && node->cascadeColor_; node = node->parent_) {
        r = r * node->color_.r / 255;
        g = g * node->color_.g / 255;
        b = b * node->color_.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

std::uint8_t Node::opacityPassedDown() const {
    // 255 is the neutral factor, matching the point where getDisplayedOpacity stops its walk.
    return cascadeOpacity_ ? getDisplayedOpacity() : 255;
}

Color3B Node::colorPassedDown() const {
    return cascadeColor_ ? getDisplayedColor() : Color3B{};
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ ? parent_->opacityPassedDown() : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ ? parent_->colorPassedDown() : Color3B{});
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // The switch affects what the children receive, not this node's own displayed value; the
    // update is what carries the change down to them.
    updateDisplayedOpacity(parent_ ? parent_->opacityPassedDown() : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    updateDisplayedColor(parent_ ? parent_->colorPassedDown() : Color3B{});
}

// The base ignores the argument and works out the value for its children from the tree, so
// opacity_ and parent_ must be up to date before the call. Overrides must call the base, or the
// subtree below them is not told.
void Node::updateDisplayedOpacity(std::uint8_t) {
    const std::uint8_t passed = opacityPassedDown();
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        child->updateDisplayedOpacity(passed);
    }
}

void Node::updateDisplayedColor(const Color3B&) {
    const Color3B passed = colorPassedDown();
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        child->updateDisplayedColor(passed);
    }
}

// --- Life cycle -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added from one of their callbacks is entered
    // by addChild.
    running_ = true;
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        // A sibling's onEnter may have removed this child, or removed it and added it again, in
        // which case addChild has already entered it.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so a child added from within these callbacks is notified by addChild, as it is
    // not in the copied list.
    transitionFinished_ = true;
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Both flags drop before the children exit, so a child added from one of their callbacks is
    // not entered into a node that is leaving.
    running_ = false;
    transitionFinished_ = false;
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
         const auto& child : children) {
        child->cleanup();
    }
}

// --- Scheduling -----------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures a bare pointer to this node, which is valid because the destructor
    // unschedules everything for it. When scheduled before onEnter it starts paused, and onEnter
    // resumes it.
    getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 and repeat 0 mean a single call once the delay has passed.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllSelectors() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- Actions --------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction of null");
    if (!action)
        return nullptr;
    // An action started before the node is running is added paused and begins when onEnter resumes
    // the node.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

// --- User data and drawing ------------------------------------------------------------------------

void Node::setUserObject(Ref* object) {
    assignRetained(userObject_, object);
}

void Node::draw(Renderer*, const AffineTransform&) {}

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Returning here skips the whole subtree, whatever the children's own visible flags say.
    if (!visible_)
        return;
    const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    RefPtr<Node> hold(this);
    // Drawing may change the tree, so the pass works on a retained copy; a child removed midway is
    // still visited this time.
    auto children = std::vector<RefPtr<Node>>(children_.begin(), children_.end());
    auto it = children.begin();
    // One iterator serves both loops, which works because the list is sorted: with z-orders -2,
    // -1, 0, 3 the first loop draws two children and stops at 0, this node draws, and the second
    // loop draws the remaining two on top.
    for (; it != children.end() && (*it)->zOrder_ < 0; ++it)
        (*it)->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; it != children.end(); ++it)
        (*it)->visit(renderer, toWorld);
}

}  // namespace engine
