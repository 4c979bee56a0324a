/*
 * Runs the scheduler by stepping whole frames and checks which callbacks fire, on which frame and
 * in what order. A frame lasts a thirtieth of a second, as the expected frame numbers show: half a
 * second is 15 frames. Per-frame updates are ordered by priority, while timers are known by their
 * target and a key. Further tests change the schedule from inside a callback, pause targets, or
 * destroy a target in the middle of a tick.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// A node that says when it goes away.
class TracedNode : public Node {
public:
    // The new reference goes to the autorelease pool, so a caller must take its own before the
    // pool is drained. The flag has to outlive the node, whose destructor writes to it.
    static TracedNode* create(bool* destroyed) {
        auto* node = new TracedNode(destroyed);
        return static_cast<TracedNode*>(node->autorelease());
    }
    ~TracedNode() override { *destroyed_ = true; }

private:
    explicit TracedNode(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

class SchedulerTest : public test::HeadlessRuntime {
protected:
    Scheduler* scheduler() { return director()->getScheduler(); }
    Node* makeTarget() {
        Node* node = Node::create();
        // Being in the scene keeps the node alive and lets its callbacks run; a node outside has
        // to be resumed by hand.
        scene()->addChild(node);
        return node;
    }
    std::vector<std::string> calls;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    // The two entries with priority -1 are scheduled apart, with zero between them, to show that
    // equals keep their scheduling order.
    const std::vector<std::pair<std::string, int>> schedule = {
        {"five", 5}, {"minusOneA", -1}, {"zero", 0}, {"minusOneB", -1}, {"minusTen", -10}};
    for (const auto& [name, priority] : schedule) {
        scheduler()->scheduleUpdate(makeTarget(), priority, false,
                                    [this, name = name](float) { calls.push_back(name); });
    }
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"minusTen", "minusOneA", "minusOneB", "zero", "five"}));
}

TEST_F(SchedulerTest, CallbacksMayRemoveThemselvesAndOthersAndAddNewOnes) {
    Node* a = makeTarget();
    Node* b = makeTarget();
    Node* c = makeTarget();
    scheduler()->scheduleUpdate(a, 0, false, [&](float) {
        calls.push_back("a");
        scheduler()->unscheduleUpdate(a);  // itself
        scheduler()->unscheduleUpdate(b);  // a later one, this very tick
        scheduler()->scheduleUpdate(c, -5, false, [&](float) { calls.push_back("c"); });
    });
    // b has the larger priority value and so comes after a, which removes it before its turn.
    scheduler()->scheduleUpdate(b, 1, false, [&](float) { calls.push_back("b"); });
    stepFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});  // c waits for the next tick
    // c runs once in each of these two ticks; a and b are gone.
    stepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(SchedulerTest, TimerUnschedulingItselfIsNotCalledAgain) {
    Node* target = makeTarget();
    int count = 0;
    target->schedule(
        [&](float) {
            if (++count == 2)
                target->unschedule("tick");
        },
        0.1f, "tick");
    // Thirty frames are one second, time for ten calls at this interval, so a count of 2 shows
    // that the timer really stopped.
    stepFrames(30);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(target->isScheduled("tick"));
}

struct TimerCase {
    const char* name;
    // Zero means a call on each frame.
    float interval;
    // Counts the calls after the first, so 3 gives four calls.
    unsigned repeat;
    // When set, it takes the place of the first interval: a delay of 1 second and an interval of
    // 0.5 fire on frames 30 and 45, not 45 and 60.
    float delay;
    std::vector<unsigned long long> expectedFrames;  // within the first 60 frames
};

class SchedulerTimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerTest, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Node* target = makeTarget();
    std::vector<unsigned long long> frames;
    target->schedule([&](float) { frames.push_back(framesRun()); }, c.interval, c.repeat, c.delay, "timer");
    stepFrames(60);
    EXPECT_EQ(frames, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTest,
    ::testing::Values(TimerCase{"EveryFrame", 0, 3, 0, {1, 2, 3, 4}},
                      TimerCase{"TenthOfASecond", 0.1f, 2, 0, {3, 6, 9}},
                      TimerCase{"DelayThenInterval", 0.5f, 1, 1.0f, {30, 45}},
                      TimerCase{"OnceAfterOneSecond", 0, 0, 1.0f, {30}},
                      TimerCase{
                          "ForeverEveryHalfSecond", 0.5f, Scheduler::kRepeatForever, 0, {15, 30, 45, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TimerReschedulingItselfTakesTheNewInterval) {
    // The ambient-sound pattern: each call picks its next interval.
    Node* target = makeTarget();
    std::vector<unsigned long long> frames;
    float next = 0.5f;
    std::function<void(float)> play = [&](float) {
        frames.push_back(framesRun());
        next += 0.5f;
        // The same key replaces the running timer's interval, counted from this call. The waits
        // are 0.5, 1 and 1.5 seconds, so calls come on frames 15, 45 and 90; the next would be on
        // 150.
        target->schedule(play, next, "play");
    };
    target->schedule(play, next, "play");
    stepFrames(100);
    EXPECT_EQ(frames, (std::vector<unsigned long long>{15, 45, 90}));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndResumeWithoutCatchingUp) {
    Node* target = makeTarget();
    int updates = 0;
    int ticks = 0;
    scheduler()->scheduleUpdate(target, 0, false, [&](float) { ++updates; });
    target->schedule([&](float) { ++ticks; }, 0, "tick");
    stepFrames(2);
    scheduler()->pauseTarget(target);
    EXPECT_TRUE(scheduler()->isTargetPaused(target));
    stepFrames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ticks, 2);
    scheduler()->resumeTarget(target);
    // Only one call is added: the five frames spent paused are not made up for.
    stepFrames(1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargets) {
    Node* a = makeTarget();
    Node* b = makeTarget();
    a->scheduleUpdate();
    a->schedule([&](float) { calls.push_back("a"); }, 0, "x");
    // Both nodes use the key "x", which shows that a key belongs to its target.
    b->schedule([&](float) { calls.push_back("b"); }, 0, "x");
    scheduler()->unscheduleAllForTarget(a);
    stepFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    EXPECT_FALSE(a->isScheduled("x"));
}

TEST_F(SchedulerTest, TargetSurvivesACallbackThatReleasesItsLastOutsideReference) {
    bool destroyed = false;
    TracedNode* node = TracedNode::create(&destroyed);
    node->retain();  // the only outside reference
    drainAutoreleasePool();
    bool aliveAfterRelease = false;
    node->schedule(
        [&](float) {
            node->release();
            // The flag is tested first, so the count is not read from a node that is already gone.
            aliveAfterRelease = !destroyed && node->getReferenceCount() > 0;
            // This ends the scheduler's interest in the node, which must then be destroyed by the
            // end of the frame.
            node->unscheduleAllSelectors();
        },
        0, "drop");
    node->resumeSchedulerAndActions();  // not in a scene: paused until told
    stepFrames(1);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, TargetDestroyedByAnEarlierCallbackIsNotCalledInThatTick) {
    bool destroyed = false;
    RefPtr<TracedNode> victim(TracedNode::create(&destroyed));
    Node* killer = makeTarget();
    // Scheduled before the victim's timer, so it runs first in the same tick.
    killer->schedule([&](float) { victim = nullptr; }, 0, "kill");
    victim->schedule([&](float) { calls.push_back("victim"); }, 0, "tick");
    victim->resumeSchedulerAndActions();
    // Neither the timer nor a running action may keep the victim alive once the handle is cleared.
    victim->runAction(MoveBy::create(1, {1, 0}));
    drainAutoreleasePool();  // the handle is the only reference
    stepFrames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, UnscheduleAllKeepsTheActionsRunning) {
    Node* node = makeTarget();
    node->schedule([&](float) { calls.push_back("timer"); }, 0, "x");
    scheduler()->unscheduleAll();
    node->runAction(MoveBy::create(1, {30, 0}));
    stepFrames(1);
    EXPECT_TRUE(calls.empty());
    // 30 points in one second make 1 point in a single frame.
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
}

}  // namespace
}  // namespace engine
