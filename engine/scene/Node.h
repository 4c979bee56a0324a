#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

// An RGB colour, 0-255 per channel.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

// A node of the scene tree. Children are held (retained) and drawn by z-order, then by the order in
// which they were added or reordered. Position is in the parent's space; the anchor point (a fraction
// of the content size) is the point that sits at the position and around which the node scales and
// rotates (rotation in degrees, clockwise). Opacity and colour cascade: the displayed value is the
// node's own combined with its parent's displayed value.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- Children ---------------------------------------------------------------------------------
    void addChild(Node* child) { addChild(child, child->getZOrder(), child->getTag()); }
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child->getTag()); }
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    // In drawing order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Removal of a running child calls its onExit; cleanup also stops its actions and callbacks. Every
    // removal goes through removeChild (removeAllChildren and a child's removeFromParent too), so a
    // node that must hear of removals overrides only this one.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child to the z-order (it is drawn last among its new equals).
    virtual void reorderChild(Node* child, int zOrder);

    int getZOrder() const { return zOrder_; }
    // Changes the z-order (through the parent's reorderChild when there is a parent).
    void setZOrder(int zOrder);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- Geometry ---------------------------------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    virtual const Point& getPosition() const { return position_; }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    void setPositionX(float x) { setPosition(Point(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Point(getPosition().x, y)); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    // The anchor point in the node's own units (anchor times content size).
    Point getAnchorPointInPoints() const;
    // When set, the position places the node's lower-left corner (layers and scenes) while scale and
    // rotation still turn around the anchor point.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (the common scale when both are equal).
    virtual float getScale() const { return scaleX_; }
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleWithAncestors() const;

    // The node's rectangle (0, 0, content size) in the parent's space.
    virtual Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Colour -----------------------------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    // Whether children combine their opacity and colour with this node's (on by default).
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Called after the displayed opacity or colour may have changed (the node's own, an ancestor's,
    // or a new parent's), with the value the parent passes down; the base passes it on to the
    // children. Nodes that bake opacity or colour into what they draw refresh it here.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Life cycle -------------------------------------------------------------------------------
    // Called when the node joins a running scene (children too): callbacks and actions resume.
    virtual void onEnter();
    // Called after onEnter once the scene is on screen.
    virtual void onEnterTransitionDidFinish();
    // Called when the node leaves the running scene: callbacks and actions pause.
    virtual void onExit();
    // Stops every action and callback of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Scheduling (through the director's scheduler; paused while the node is not running) ------
    // update(dt) every frame at priority 0, or at the given priority (lower runs first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float) {}
    // A named callback every `interval` seconds (0 = every frame), 1 + repeat calls after `delay`.
    void schedule(std::function<void(float)> callback, const std::string& key) {
        schedule(std::move(callback), 0, key);
    }
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Removes the update and every named callback.
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    Scheduler* getScheduler() const;

    // --- Actions ----------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;
    ActionManager* getActionManager() const;

    // --- User data --------------------------------------------------------------------------------
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Held (retained) by the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- Drawing (the renderer is defined by the drawing layer) -----------------------------------
    // Draws this node alone; nothing in a plain node.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);
    // Draws the subtree when visible: children with z < 0, this node, then the others.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);

protected:
    Node();
    // For a derived class's constructor (layers and scenes ignore it by default).
    void setIgnoreAnchorDefault(bool ignore) { ignoreAnchor_ = ignore; }

private:
    void insertChild(Node* child);
    // What this node hands its children for their displayed values.
    std::uint8_t opacityPassedDown() const;
    Color3B colorPassedDown() const;
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> children_;  // retained, drawing order
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    unsigned long long arrival_ = 0;

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;

    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool transitionFinished_ = false;

    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
};

}  // namespace engine
