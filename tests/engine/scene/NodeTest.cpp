/*
 * Checks the scene graph's node behaviour: child order, drawing order, tags, coordinate
 * conversion, cascading visibility and colour, life-cycle calls, and the ownership of nodes and
 * user objects. Most tests build a small tree, attach it to the fixture's running scene where
 * enter, exit or time matter, step frames and then read state back. Order is observed through
 * nodes that append their name to one log shared by the fixture, so tests clear it between phases.
 * Created nodes are autoreleased, so a node that must outlive its removal or a pool drain needs a
 * parent or a RefPtr to hold it.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A node that records its draws and life-cycle calls under a name.
class NamedNode : public Node {
public:
    // The new object is autoreleased, so the caller owns nothing: it lives on only if a parent or
    // RefPtr takes a reference before the pool drains. The cast restores the type lost through
    // autorelease.
    static NamedNode* create(Log* log, std::string name) {
        return static_cast<NamedNode*>((new NamedNode(log, std::move(name)))->autorelease());
    }
    // Logs only itself and touches neither argument, which is why a test may visit the tree with a
    // null renderer. The order of these entries is the order in which visit reaches the nodes.
    void draw(Renderer*, const AffineTransform&) override { log_->push_back(name_); }
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + " shown");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(name_ + " exit");
    }
    void cleanup() override {
        Node::cleanup();
        log_->push_back(name_ + " cleanup");
    }
    const std::string& name() const { return name_; }

private:
    // The constructor is private, so create is the one way in and no node can miss being
    // autoreleased.
    NamedNode(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Not owned; the log has to outlive every node that writes to it.
    Log* log_;
    std::string name_;
};

class NodeTest : public test::HeadlessRuntime {
protected:
    // The cast is unchecked, so all children of the parent must be NamedNode; a plain Node among
    // them would be undefined behaviour.
    Log names(const Node* parent) {
        Log out;
        for (const Node* child : parent->getChildren())
            out.push_back(static_cast<const NamedNode*>(child)->name());
        return out;
    }
    // A member rather than a local of each test, because nodes still alive at the end may log
    // while the runtime is torn down. GoogleTest builds a new fixture for each test, so it starts
    // empty.
    Log log;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    RefPtr<Node> parent(Node::create());
    const std::vector<std::pair<const char*, int>> children = {
        {"a", 1}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", 0}};
    for (const auto& [name, z] : children)
        parent->addChild(NamedNode::create(&log, name), z);
    // Sorted by z first: b (-1), then c and e (0), then a and d (1). Within one z the order of the
    // addChild calls decides, so the sort has to be stable.
    EXPECT_EQ(names(parent.get()), (Log{"b", "c", "e", "a", "d"}));
    parent->reorderChild(parent->getChildren()[1], 1);  // c goes last among the z 1 children
    EXPECT_EQ(names(parent.get()), (Log{"b", "e", "a", "d", "c"}));
    // b is at index 0 with z -1. Its new z of 5 exceeds the remaining maximum of 1, so it moves to
    // the end; setting z on the child is enough to reorder the parent's list.
    parent->getChildren()[0]->setZOrder(5);
    EXPECT_EQ(names(parent.get()), (Log{"e", "a", "d", "c", "b"}));
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeItselfAndSkipsHiddenSubtrees) {
    // This root never joins the scene, so only the autorelease pool holds it during the test.
    NamedNode* root = NamedNode::create(&log, "root");
    root->addChild(NamedNode::create(&log, "front"), 2);
    root->addChild(NamedNode::create(&log, "back"), -1);
    root->addChild(NamedNode::create(&log, "level"), 0);
    NamedNode* hidden = NamedNode::create(&log, "hidden");
    hidden->addChild(NamedNode::create(&log, "insideHidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 1);
    // Visiting directly, without a frame, leaves the log with the draws of this one tree.
    root->visit(nullptr, AffineTransform::identity());
    // The children were added as front, back, level, so the result comes from z and not from
    // arrival. Zero counts as in front of the parent: level follows root. insideHidden is visible
    // by its own flag, yet is left out because its parent is hidden.
    EXPECT_EQ(log, (Log{"back", "root", "level", "front"}));
}

TEST_F(NodeTest, TagsFindAndRemoveChildren) {
    RefPtr<Node> parent(Node::create());
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 300);
    parent->addChild(Node::create(), 0, 100);
    EXPECT_EQ(parent->getChildByTag(300), tagged);
    EXPECT_EQ(tagged->getParent(), parent.get());
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // Only the child with tag 300 goes; the one with tag 100 stays, which the count of 1 confirms.
    parent->removeChildByTag(300);
    EXPECT_EQ(parent->getChildByTag(300), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// One placement of a node and the results expected from it. All values are in points, with
// rotation in degrees, clockwise when positive.
struct SpaceCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    Size content;
    Point anchor;
    Point position;
    float scaleX, scaleY;
    float rotation;
    // When true, position places the unscaled lower left corner instead of the anchor. Scaling and
    // rotation still turn about the anchor.
    bool ignoreAnchor;
    Point local;          // a point in node space
    Point expectedWorld;  // where it lands (the parent sits at the origin, unscaled)
    // The upright box around the transformed node, in the parent's space; its sizes stay positive
    // even when the node is mirrored or turned.
    Rect expectedBox;
};

// NodeTest is not itself parameterised, so the parameter interface is mixed in beside it.
class NodeSpaceTest : public NodeTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(NodeSpaceTest, ConvertsBetweenNodeAndWorldSpace) {
    const SpaceCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.content);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    scene()->addChild(node);

    const Point world = node->convertToWorldSpace(c.local);
    EXPECT_TRUE(world.fuzzyEquals(c.expectedWorld, 1e-3f)) << world.x << "," << world.y;
    // Feeds the computed world point back, so the two conversions are checked as inverses and not
    // only against the table.
    EXPECT_TRUE(node->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f));
    // The AR variants measure from the anchor instead of the lower left corner. For a 100 x 50
    // node with a centred anchor, local (0, 0) becomes (-50, -25) and must land on the same world
    // point.
    EXPECT_TRUE(
        node->convertToWorldSpaceAR(c.local - node->getAnchorPointInPoints()).fuzzyEquals(world, 1e-3f));
    EXPECT_TRUE(
        node->convertToNodeSpaceAR(world).fuzzyEquals(c.local - node->getAnchorPointInPoints(), 1e-3f));
    const Rect box = node->boundingBox();
    EXPECT_TRUE(box.origin.fuzzyEquals(c.expectedBox.origin, 1e-3f)) << box.origin.x << "," << box.origin.y;
    EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3f);
}

// Each world point is position + rotate(scale x (local - anchor in points)). RotatedClockwise:
// (100, 25) - (50, 25) = (50, 0), which turns to (0, -50) and lands at (200, 50).
// IgnoringAnchorScaledAroundIt: the anchor sits at (10, 10) + (50, 25) = (60, 35), and (0, 0) lies
// 2 x (-50, -25) from it, giving (-40, -15). MirroredX spans x from 100 down to 80, so its box
// starts at 80.
INSTANTIATE_TEST_SUITE_P(
    Spaces, NodeSpaceTest,
    ::testing::Values(
        SpaceCase{"AnchorCentred",
                  {100, 50},
                  {0.5f, 0.5f},
                  {200, 100},
                  1,
                  1,
                  0,
                  false,
                  {0, 0},
                  {150, 75},
                  {150, 75, 100, 50}},
        SpaceCase{"AnchorLowerLeft",
                  {100, 50},
                  {0, 0},
                  {200, 100},
                  1,
                  1,
                  0,
                  false,
                  {10, 5},
                  {210, 105},
                  {200, 100, 100, 50}},
        SpaceCase{"ScaledAroundAnchor",
                  {100, 50},
                  {0.5f, 0.5f},
                  {200, 100},
                  2,
                  2,
                  0,
                  false,
                  {0, 0},
                  {100, 50},
                  {100, 50, 200, 100}},
        SpaceCase{"RotatedClockwise",
                  {100, 50},
                  {0.5f, 0.5f},
                  {200, 100},
                  1,
                  1,
                  90,
                  false,
                  {100, 25},
                  {200, 50},
                  {175, 50, 50, 100}},
        SpaceCase{
            "MirroredX", {20, 10}, {0, 0}, {100, 0}, -1, 1, 0, false, {10, 0}, {90, 0}, {80, 0, 20, 10}},
        SpaceCase{"IgnoringAnchor",
                  {100, 50},
                  {0.5f, 0.5f},
                  {10, 10},
                  1,
                  1,
                  0,
                  true,
                  {0, 0},
                  {10, 10},
                  {10, 10, 100, 50}},
        SpaceCase{"IgnoringAnchorScaledAroundIt",
                  {100, 50},
                  {0.5f, 0.5f},
                  {10, 10},
                  2,
                  2,
                  0,
                  true,
                  {0, 0},
                  {-40, -15},
                  {-40, -15, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(-90);  // anticlockwise quarter turn
    // A non-zero size would shift the results if the default anchor were not the lower left
    // corner; the origin still maps to (120, 100).
    child->setContentSize({4, 4});
    parent->addChild(child);
    scene()->addChild(parent);
    // Child (1, 0) turns to (0, 1), lands at (10, 1) in the parent, scaled by 2 and moved by 100.
    EXPECT_TRUE(child->convertToWorldSpace({1, 0}).fuzzyEquals({120, 102}, 1e-3f));
    EXPECT_TRUE(child->convertToNodeSpace({120, 102}).fuzzyEquals({1, 0}, 1e-3f));
    const AffineTransform toWorld = child->nodeToWorldTransform();
    // The node's origin is its position (10, 0) in the parent, so 2 x 10 + 100 = 120 and 2 x 0 +
    // 100 = 100. Rotation has no effect on it.
    EXPECT_TRUE(toWorld.apply({0, 0}).fuzzyEquals({120, 100}, 1e-3f));
    EXPECT_TRUE(child->worldToNodeTransform().apply({120, 100}).fuzzyEquals({0, 0}, 1e-3f));

    // The touch carries the world point used above, so its conversion must give the same local
    // point.
    RefPtr<Touch> touch(Touch::create(0, {120, 102}));
    EXPECT_TRUE(child->convertTouchToNodeSpace(touch.get()).fuzzyEquals({1, 0}, 1e-3f));
}

TEST_F(NodeTest, VisibilityAndColourCascadeThroughAncestors) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    EXPECT_TRUE(child->isVisibleWithAncestors());
    parent->setVisible(false);
    // Hiding a parent leaves the child's own flag alone; only the query that walks the ancestors
    // changes.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleWithAncestors());

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Displayed opacity is the product of both values over 255: 128 x 128 / 255 = 64.25, stored as
    // 64. The child's own value stays 128, so it can be restored when the parent changes.
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    // The child is still white, so multiplying by the parent's colour yields exactly the parent's
    // colour.
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    // Switching the cascade off on the parent must refresh the children at once; they fall back to
    // their own opacity of 128 and own white.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 255, 255}));
}

// Records the opacity its parent passes down, as a node that bakes opacity into its drawing would.
class OpacityWatcher : public Node {
public:
    static OpacityWatcher* create() {
        return static_cast<OpacityWatcher*>((new OpacityWatcher())->autorelease());
    }
    // The base call comes first because it computes the displayed value that is then recorded.
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override {
        Node::updateDisplayedOpacity(parentOpacity);
        seen.push_back(getDisplayedOpacity());
    }
    // One entry for each update received, oldest first.
    std::vector<int> seen;
};

TEST_F(NodeTest, DisplayedOpacityChangesReachDescendants) {
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    grandparent->addChild(parent);
    grandparent->setOpacity(128);
    OpacityWatcher* watcher = OpacityWatcher::create();
    parent->addChild(watcher);  // a new parent is a change
    // The action is added before the tree is in the running scene and advances once it is. A frame
    // is 1/30 s, so three frames cover the 0.1 s.
    grandparent->runAction(FadeOut::create(0.1f));
    scene()->addChild(grandparent);
    stepFrames(3);
    ASSERT_FALSE(watcher->seen.empty());
    // The watcher was attached two levels below an opacity of 128, so its first update already
    // carries that value through the parent.
    EXPECT_EQ(watcher->seen.front(), 128);
    EXPECT_EQ(watcher->seen.back(), 0);
    // The parent now passes nothing on, so the watcher shows its own 255 although the grandparent
    // has faded to 0.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(watcher->seen.back(), 255);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    NamedNode* parent = NamedNode::create(&log, "parent");
    parent->addChild(NamedNode::create(&log, "child"));
    // Adding a child to a parent that is not running must not make it enter.
    EXPECT_TRUE(log.empty());
    scene()->addChild(parent);
    // Each line is written after the base call, which reaches the children first.
    EXPECT_EQ(log, (Log{"child enter", "parent enter", "child shown", "parent shown"}));
    EXPECT_TRUE(parent->isRunning());
    log.clear();
    // Holds the node after the scene lets go of it, so it can be queried and added a second time.
    RefPtr<Node> keep(parent);
    // Without cleanup the node only exits; no cleanup line may appear in the log.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (Log{"child exit", "parent exit"}));
    EXPECT_FALSE(parent->isRunning());
    log.clear();
    scene()->addChild(parent);
    // The plain form also cleans up, and does so after the exit calls have gone through the whole
    // subtree.
    parent->removeFromParent();
    EXPECT_EQ(log, (Log{"child enter", "parent enter", "child shown", "parent shown", "child exit",
                        "parent exit", "child cleanup", "parent cleanup"}));
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsAndCallbacksForLater) {
    RefPtr<Node> node(Node::create());
    scene()->addChild(node.get());
    int ticks = 0;
    // An interval of 0 calls back on every frame.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    // 30 units in 1 s at 30 frames a second move the node 1 unit a frame, so its x counts the
    // frames the action has seen.
    node->runAction(MoveBy::create(1, {30, 0}));
    stepFrames(1);
    node->removeFromParentAndCleanup(false);
    // Five frames pass while the node is detached; neither the count nor the position may move.
    stepFrames(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    // Entering again resumes from where it stopped. The missed frames are not made up: x goes to
    // 2, not to 7.
    scene()->addChild(node.get());
    stepFrames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);

    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Cleanup discarded the callback and the action for good, so returning to the scene does not
    // revive them and the count stays at 2.
    scene()->addChild(node.get());
    stepFrames(1);
    EXPECT_EQ(ticks, 2);
}

// A node whose update removes it from its parent (the parent held its only reference).
class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create(bool* aliveAfterRemoval, bool* destroyed) {
        return static_cast<SelfRemovingNode*>(
            (new SelfRemovingNode(aliveAfterRemoval, destroyed))->autorelease());
    }
    // Reports through a pointer to the test's variable, since the node itself can't be asked once
    // it is gone.
    ~SelfRemovingNode() override { *destroyed_ = true; }
    void update(float) override {
        // The members are read after the removal, so something must still hold the node here. A
        // count of 1 shows that the parent's reference is gone and that one taken for the duration
        // of the call is what remains.
        removeFromParent();
        *aliveAfterRemoval_ = !*destroyed_ && getParent() == nullptr && getReferenceCount() == 1;
    }

private:
    SelfRemovingNode(bool* alive, bool* destroyed) : aliveAfterRemoval_(alive), destroyed_(destroyed) {}
    bool* aliveAfterRemoval_;
    bool* destroyed_;
};

TEST_F(NodeTest, NodeRemovingItselfFromItsUpdateSurvivesTheCall) {
    bool alive = false, destroyed = false;
    auto* node = SelfRemovingNode::create(&alive, &destroyed);
    scene()->addChild(node);
    node->scheduleUpdateWithPriority(-1);
    // Drops the reference left from creation. Without this the pool would keep the node alive and
    // the test would prove nothing about the update call.
    drainAutoreleasePool();
    stepFrames(1);
    EXPECT_TRUE(alive);
    // The temporary reference must also be given back: the node is destroyed by the end of the
    // frame, not leaked.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildRemovingASiblingDuringCleanupIsSafe) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    NamedNode* first = NamedNode::create(&log, "first");
    NamedNode* second = NamedNode::create(&log, "second");
    parent->addChild(first);
    parent->addChild(second);
    first->schedule([](float) {}, 0, "x");
    // The first child's cleanup removes the second one.
    struct Remover : Node {
        // Not owned; a null value means there is nothing to remove.
        Node* sibling = nullptr;
        void cleanup() override {
            Node::cleanup();
            if (sibling)
                sibling->removeFromParent();
        }
    };
    auto* remover = new Remover();
    remover->autorelease();
    remover->sibling = second;
    // z -1 places it at index 0, ahead of both siblings. The child list then changes in the middle
    // of removeAllChildren, which must neither skip a child nor touch a removed one.
    parent->addChild(remover, -1);
    log.clear();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // first still got its cleanup although the list shrank during the removal.
    EXPECT_FALSE(first->isScheduled("x"));
}

TEST_F(NodeTest, UserObjectIsHeldByTheNode) {
    RefPtr<Node> node(Node::create());
    Node* object = Node::create();
    node->setUserObject(object);
    // Releases the creation reference, so the count of 1 that follows can only be the node's own
    // hold on the object.
    drainAutoreleasePool();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), object);
    int data = 5;
    // User data, unlike the user object, is a bare pointer handed back as it was given; the caller
    // keeps what it points to alive.
    node->setUserData(&data);
    EXPECT_EQ(node->getUserData(), &data);
}

}  // namespace
}  // namespace engine
