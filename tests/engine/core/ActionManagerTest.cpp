/*
 * Runs engine actions on nodes of a live scene in fixed frames of 1/30 second and checks when they
 * end and what state they leave. The fixture's mark() makes callbacks that log the current frame
 * number, so timing is compared as exact frame lists, 30 standing for one second. Two
 * parameterized suites take their actions from tables of factories, one for timing and one for end
 * states; the single tests cover progress, tags, pausing and nodes removed in mid-step. Nodes are
 * auto-released, so a raw pointer stays usable across frames only while something else, such as
 * the scene or a RefPtr, holds the node.
 */
#include "engine/core/ActionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/ProgressTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class ProgressNode : public Node, public ProgressTarget {
public:
    static ProgressNode* create() { return static_cast<ProgressNode*>((new ProgressNode())->autorelease()); }
    void setPercentage(float percentage) override { percentage_ = percentage; }
    float getPercentage() const override { return percentage_; }

private:
    // Starts away from zero, so an action that ignores the present value shows: halfway from 20 to
    // 100 is 60, but from 0 it would be 50.
    float percentage_ = 20;
};

class ActionManagerTest : public test::HeadlessRuntime {
protected:
    // The scene keeps the node alive, so callers may use the raw pointer across frames until they
    // remove the node.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // Records the frame in which it is called.
    CallFunc* mark() {
        return CallFunc::create([this] { marks.push_back(framesRun()); });
    }
    std::vector<unsigned long long> marks;
};

TEST_F(ActionManagerTest, SequenceCallbackFiresAtExactlyFrameThirty) {
    Node* node = addNode();
    // One second is 30 frames, so after 15 the node is halfway from the origin, at (50, 25), and
    // frame 29 must still be short of the end.
    node->runAction(Sequence::create({MoveTo::create(1.0f, {100, 50}), mark()}));
    stepFrames(15);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({50, 25}, 0.01f));
    stepFrames(14);
    EXPECT_TRUE(marks.empty());
    EXPECT_LT(node->getPositionX(), 100);
    stepFrames(1);
    EXPECT_EQ(marks, std::vector<unsigned long long>{30});
    EXPECT_EQ(node->getPosition(), Point(100, 50));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The action is built by a function, not stored, because the table is made when the tests are
// registered, before there is a fixture whose log mark() could write to.
struct TimingCase {
    const char* name;
    std::function<Action*(std::function<CallFunc*()> mark)> make;
    std::vector<unsigned long long> marks;  // frames within the first 61 in which mark() ran
};

class ActionTimingTest : public ActionManagerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTimingTest, EndCallbacksFireInTheFrameTheTimeIsReached) {
    addNode()->runAction(GetParam().make([this] { return mark(); }));
    // One frame more than two seconds: a callback due in frame 60 is caught, and finished actions
    // get time to show an unwanted second call.
    stepFrames(61);
    EXPECT_EQ(marks, GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTimingTest,
    ::testing::Values(
        TimingCase{"DelayThenCall",
                   [](auto mark) {
                       return Sequence::create({DelayTime::create(1), mark()});
                   },
                   {30}},
        TimingCase{"ThreeThirds",
                   [](auto mark) {
                       // Each third is 10 frames. The float thirds are inexact, and the error must
                       // not push the callback into frame 31.
                       return Sequence::create({MoveBy::create(1 / 3.f, {1, 0}),
                                                MoveBy::create(1 / 3.f, {1, 0}),
                                                MoveBy::create(1 / 3.f, {1, 0}), mark()});
                   },
                   {30}},
        TimingCase{"CallsBetweenMoves",
                   [](auto mark) {
                       // The first mark runs in frame 1, the first step the sequence gets, and
                       // takes no time from the two halves, which still end in frames 15 and 30.
                       return Sequence::create(
                           {mark(), MoveBy::create(0.5f, {1, 0}), mark(), DelayTime::create(0.5f), mark()});
                   },
                   {1, 15, 30}},
        TimingCase{"TenthsRepeated",
                   [](auto mark) {
                       return Repeat::create(Sequence::create({DelayTime::create(0.1f), mark()}), 3);
                   },
                   {3, 6, 9}},
        TimingCase{"InstantRepeated", [](auto mark) { return Repeat::create(mark(), 3); }, {1, 1, 1}},
        TimingCase{"Forever",
                   [](auto mark) {
                       // Rounds of 15 frames follow each other without a gap; losing one frame per
                       // round would give 15, 31, 47.
                       return RepeatForever::create(Sequence::create({DelayTime::create(0.5f), mark()}));
                   },
                   {15, 30, 45, 60}},
        TimingCase{"SpawnEndsWithLongest",
                   [](auto mark) {
                       return Sequence::create(
                           {Spawn::create({ScaleTo::create(0.5f, 2), MoveTo::create(1, {5, 5})}), mark()});
                   },
                   {30}},
        TimingCase{"EasedMove",
                   [](auto mark) {
                       return Sequence::create({EaseOut::create(MoveTo::create(1, {9, 9}), 2), mark()});
                   },
                   {30}},
        TimingCase{"WindowOpen",
                   [](auto mark) {
                       // 0.15 s is 4.5 frames and 0.07 s is 2.1. Together they make 6.6, so the
                       // end falls in frame 7; rounding each up on its own would give 5 + 3 = 8.
                       // The unused half of frame 5 therefore has to go to the second scale.
                       return Sequence::create(
                           {ScaleTo::create(0.15f, 1.06f), ScaleTo::create(0.07f, 1.0f), mark()});
                   },
                   {7}}),
    [](const auto& info) { return std::string(info.param.name); });

// The check sees the node after one second, when the action must be done, and its numbers depend
// on the start values set in the test body.
struct EndStateCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(const Node*)> check;
};

class ActionEndStateTest : public ActionManagerTest, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(ActionEndStateTest, ReachesItsTargetExactly) {
    Node* node = addNode();
    // With a start away from the origin and a scale other than 1, relative and absolute actions
    // end differently: MoveBy (5, -5) gives (15, 15), and ScaleBy 3 turns 0.5 into 1.5.
    node->setPosition(10, 20);
    node->setScale(0.5f);
    // RotateTo 10 takes the short way from here, 20 degrees forward, and ends at 370 instead of
    // turning back by 340; the angle isn't wrapped at 360. RotateBy -90 ends at 260.
    node->setRotation(350);
    node->runAction(GetParam().make());
    stepFrames(30);
    GetParam().check(node);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEndStateTest,
    ::testing::Values(EndStateCase{"MoveTo",
                                   [] {
                                       return MoveTo::create(1, {-7, 3});
                                   },
                                   [](const Node* n) { EXPECT_EQ(n->getPosition(), Point(-7, 3)); }},
                      EndStateCase{"MoveBy",
                                   [] {
                                       return MoveBy::create(1, {5, -5});
                                   },
                                   [](const Node* n) { EXPECT_EQ(n->getPosition(), Point(15, 15)); }},
                      EndStateCase{"BezierTo",
                                   [] {
                                       return BezierTo::create(1, {{100, 0}, {0, 300}, {50, 300}});
                                   },
                                   [](const Node* n) {
                                       EXPECT_TRUE(n->getPosition().fuzzyEquals({100, 0}, 1e-3f));
                                   }},
                      EndStateCase{"BezierBy",
                                   [] {
                                       // The same numbers as for BezierTo, but taken as offsets
                                       // from the start: (10, 20) + (100, 0) = (110, 20).
                                       return BezierBy::create(1, {{100, 0}, {0, 300}, {50, 300}});
                                   },
                                   [](const Node* n) {
                                       EXPECT_TRUE(n->getPosition().fuzzyEquals({110, 20}, 1e-3f));
                                   }},
                      EndStateCase{"ScaleTo", [] { return ScaleTo::create(1, 2, -1); },
                                   [](const Node* n) {
                                       EXPECT_EQ(n->getScaleX(), 2);
                                       EXPECT_EQ(n->getScaleY(), -1);
                                   }},
                      EndStateCase{"ScaleBy", [] { return ScaleBy::create(1, 3); },
                                   [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f); }},
                      EndStateCase{"RotateToTheShortWay", [] { return RotateTo::create(1, 10); },
                                   [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370); }},
                      EndStateCase{"RotateBy", [] { return RotateBy::create(1, -90); },
                                   [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 260); }},
                      EndStateCase{"FadeOut", [] { return FadeOut::create(1); },
                                   [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
                      EndStateCase{
                          "FadeTo",
                          [] {
                              return Sequence::create({FadeOut::create(0.5f), FadeTo::create(0.5f, 127)});
                          },
                          [](const Node* n) { EXPECT_EQ(n->getOpacity(), 127); }},
                      EndStateCase{"EaseIn",
                                   [] {
                                       return EaseIn::create(MoveTo::create(1, {1, 1}), 3);
                                   },
                                   [](const Node* n) { EXPECT_EQ(n->getPosition(), Point(1, 1)); }},
                      EndStateCase{"EaseInOut", [] { return EaseInOut::create(ScaleTo::create(1, 4), 2); },
                                   [](const Node* n) { EXPECT_EQ(n->getScale(), 4); }},
                      EndStateCase{"HideShowPlace",
                                   [] {
                                       return Sequence::create({Hide::create(), Place::create({1, 2})});
                                   },
                                   [](const Node* n) {
                                       EXPECT_FALSE(n->isVisible());
                                       EXPECT_EQ(n->getPosition(), Point(1, 2));
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionManagerTest, ProgressToDrivesThePercentageTarget) {
    ProgressNode* bar = ProgressNode::create();
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(1, 100));
    stepFrames(15);
    EXPECT_NEAR(bar->getPercentage(), 60, 0.01f);
    stepFrames(15);
    EXPECT_EQ(bar->getPercentage(), 100);
    // With three arguments the start is given too: the bar goes from 0 to 50, not from its present
    // 100.
    bar->runAction(ProgressTo::create(0.5f, 0, 50));
    stepFrames(15);
    EXPECT_EQ(bar->getPercentage(), 50);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* move = node->runAction(MoveBy::create(1, {30, 0}));
    move->setTag(7);
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    spin->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    // One frame moves the node by 30 / 30 = 1, and there it must stay once stopped; five more
    // frames would bring it to 6.
    stepFrames(1);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    stepFrames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The endless rotation would add 12 degrees a frame, so an unchanged angle shows that it
    // really stopped.
    const float rotation = node->getRotation();
    stepFrames(5);
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionManagerTest, NodeRemovedByItsOwnCallbackSurvivesTheCallbackAndStops) {
    Node* node = addNode();
    RefPtr<Node> watch(node);
    std::vector<std::string> events;
    // The delay lets earlier frames drain the pool, so by the callback in frame 3 the scene and
    // watch are the node's outside owners.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                          self->removeFromParentAndCleanup(true);
                                          events.push_back(self == node ? "removed self" : "wrong node");
                                          watch = nullptr;  // the last outside reference
                                          // self is used after both owners let go, so whatever
                                          // runs the action has to keep the node alive until the
                                          // callback returns.
                                          events.push_back(self->getParent() ? "still attached" : "detached");
                                      }),
                                      CallFunc::create([&] { events.push_back("after cleanup"); })}));
    // Well past the delay's 3 frames: the last callback must stay silent, because the cleanup
    // stopped the sequence it belongs to.
    stepFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"removed self", "detached"}));
}

TEST_F(ActionManagerTest, NodeDroppedByAnotherNodesCallbackIsNotSteppedAgain) {
    Node* first = addNode();
    Node* second = addNode();
    // Runs while the second node's action is still waiting for its turn in the same frame.
    first->runAction(CallFunc::create([&] { second->removeFromParent(); }));
    second->runAction(MoveBy::create(1, {30, 0}));  // stepped after the first node
    drainAutoreleasePool();                         // the scene holds the only references
    stepFrames(2);                                  // second is freed inside the first node's step
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(ActionManagerTest, CallbackStartingANewActionOnItsNodeRunsItFromTheNextFrame) {
    Node* node = addNode();
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([](Node* self) {
                                          self->runAction(MoveBy::create(1, {30, 0}));
                                      })}));
    // The move is added in frame 3. If it were also stepped in that frame, the node would already
    // be at 1.
    stepFrames(3);
    EXPECT_EQ(node->getPositionX(), 0);
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheNodeIsOffstageOrTheDirectorIsPaused) {
    // Held by a RefPtr, as no parent owns it and the pool is drained while frames run.
    RefPtr<Node> offstage(Node::create());
    offstage->runAction(MoveBy::create(1, {30, 0}));
    Node* onstage = addNode();
    onstage->runAction(MoveBy::create(1, {30, 0}));
    stepFrames(3);
    EXPECT_EQ(offstage->getPositionX(), 0);
    EXPECT_FLOAT_EQ(onstage->getPositionX(), 3);
    director()->pause();
    stepFrames(3);
    EXPECT_FLOAT_EQ(onstage->getPositionX(), 3);
    director()->resume();
    scene()->addChild(offstage.get());
    // Waiting time isn't made up for: the node brought on stage after six frames moves by 1, not
    // 7, and the paused one goes from 3 to 4.
    stepFrames(1);
    EXPECT_FLOAT_EQ(offstage->getPositionX(), 1);
    EXPECT_FLOAT_EQ(onstage->getPositionX(), 4);
}

}  // namespace
}  // namespace engine
