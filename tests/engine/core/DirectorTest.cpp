/*
 * Checks the director's frame loop, scene stack and screen mapping in a headless runtime with a
 * virtual clock, where a test steps the frames itself. A frame delivers main-thread work, ticks
 * the scheduler and then empties the autorelease pool; pausing holds back ticks and network
 * results but not plain posted work. Several tests append to the shared log named calls, directly
 * or through LifeNode, and compare it whole, so order and extra calls count as much as presence.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class DirectorTest : public test::HeadlessRuntime {
protected:
    std::vector<std::string> calls;
};

// A node that records its life-cycle calls.
class LifeNode : public Node {
public:
    static LifeNode* create(std::vector<std::string>* calls, std::string name) {
        return static_cast<LifeNode*>((new LifeNode(calls, std::move(name)))->autorelease());
    }
    void onEnter() override {
        Node::onEnter();
        calls_->push_back(name_ + " enter");
    }
    void onExit() override {
        Node::onExit();
        calls_->push_back(name_ + " exit");
    }
    void cleanup() override {
        Node::cleanup();
        calls_->push_back(name_ + " cleanup");
    }

private:
    LifeNode(std::vector<std::string>* calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    // Not owned: it points at the fixture's log, which has to outlive the last life-cycle call the
    // node can get.
    std::vector<std::string>* calls_;
    std::string name_;
};

TEST_F(DirectorTest, FrameRunsQueueThenSchedulerThenDrainsThePool) {
    Node* node = Node::create();
    scene()->addChild(node);
    MainThreadQueue::instance().post([&] { calls.push_back("posted"); });
    node->schedule(
        [&](float dt) {
            calls.push_back("tick");
            EXPECT_FLOAT_EQ(dt, 1 / 30.f);
            // Nobody keeps the result, so the pool is its only owner and can't be empty on the
            // next line; the empty pool after the step shows that the drain came later.
            Node::create();  // auto-released during the frame
            calls.push_back(AutoreleasePool::current().size() > 0 ? "pooled" : "not pooled");
        },
        0, "t");
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"posted", "tick", "pooled"}));
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1 / 30.f);
}

TEST_F(DirectorTest, PauseStopsTheSchedulerButNotTheMainThreadQueue) {
    int ticks = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    node->schedule([&](float) { ++ticks; }, 0, "t");
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    MainThreadQueue::instance().post([&] { calls.push_back("delivered"); });
    // The ticks of these three frames are lost, not saved up, so the first frame after resuming
    // gives exactly one.
    stepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"delivered"});
    director()->resume();
    stepFrames(1);
    EXPECT_EQ(ticks, 1);
}

// A reply that arrives under a paused platform dialog waits for the answer: network results are held
// while the director is paused and then delivered in the order they arrived, before later ones. The
// dialog's own answer (plain posted work) still gets through, and the results behind an answer that
// resumes the director keep their place.
TEST_F(DirectorTest, NetworkResultsWaitWhilePausedAndArriveInOrderOnResume) {
    MainThreadQueue& queue = MainThreadQueue::instance();
    director()->pause();
    queue.postResult([&] { calls.push_back("reply 1"); });
    queue.post([&] { calls.push_back("answer"); });
    stepFrames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"answer"});
    queue.postResult([&] { calls.push_back("reply 2"); });
    director()->resume();
    // Posted after the resume but before a frame has run: replies 1 and 2 are still waiting, and
    // this one must line up behind them.
    queue.postResult([&] { calls.push_back("reply 3"); });
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"answer", "reply 1", "reply 2", "reply 3"}));

    calls.clear();
    director()->pause();
    queue.postResult([&] { calls.push_back("reply 4"); });
    // Resumes in the middle of the queue's pass, when reply 4 has already been held back.
    // Delivering reply 5 in the same pass would put it ahead of reply 4, so both wait for the next
    // frame.
    queue.post([&] {
        calls.push_back("resuming answer");
        director()->resume();
    });
    queue.postResult([&] { calls.push_back("reply 5"); });
    stepFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"resuming answer"});
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"resuming answer", "reply 4", "reply 5"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndRestartsWithoutAJump) {
    float lastDt = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    node->schedule([&](float dt) { lastDt = dt; }, 0, "t");
    director()->stopAnimation();
    stepFrames(10);
    EXPECT_EQ(lastDt, 0);
    director()->startAnimation();
    stepFrames(1);
    // One normal frame; with the ten stopped steps counted in, it would be 11/30.
    EXPECT_FLOAT_EQ(lastDt, 1 / 30.f);
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
    Scene* first = scene();
    first->addChild(LifeNode::create(&calls, "old"));
    EXPECT_EQ(calls, std::vector<std::string>{"old enter"});
    calls.clear();
    Scene* next = Scene::create();
    next->addChild(LifeNode::create(&calls, "new"));
    // Only takes note of the scene: until the next step the old one still runs, and neither scene
    // has logged anything.
    director()->replaceScene(next);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The old scene is fully down before the new one enters, so the two are not live together.
    EXPECT_EQ(calls, (std::vector<std::string>{"old exit", "old cleanup", "new enter"}));
}

TEST_F(DirectorTest, PushAndPopKeepTheCoveredScene) {
    Scene* first = scene();
    first->addChild(LifeNode::create(&calls, "first"));
    calls.clear();
    Scene* second = Scene::create();
    // Unlike replaceScene, pushing and popping show in getRunningScene without a frame in between.
    director()->pushScene(second);
    EXPECT_EQ(director()->getRunningScene(), second);
    director()->popScene();
    EXPECT_EQ(director()->getRunningScene(), first);
    // There is no cleanup between the two: the covered scene leaves the stage but isn't taken
    // apart.
    EXPECT_EQ(calls, (std::vector<std::string>{"first exit", "first enter"}));
}

TEST_F(DirectorTest, EndTakesTheSceneDownAndStopsFrames) {
    scene()->addChild(LifeNode::create(&calls, "root"));
    calls.clear();
    director()->end();
    EXPECT_TRUE(director()->hasEnded());
    stepFrames(2);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"root exit", "root cleanup"}));
}

// The design height stays 640 and the width is 640 * frame width / frame height: 1920 x 1080 gives
// 1137.78, 1024 x 768 gives 853.33, and 480 x 320 gives 960, just like 960 x 640.
struct ScreenCase {
    Size frame;
    Size expectedWin;
};

class DirectorScreenTest : public DirectorTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DirectorScreenTest, HeightIsFixedAndWidthFollowsTheScreen) {
    director()->setFrameSize(GetParam().frame);
    EXPECT_EQ(director()->getWinSize(), GetParam().expectedWin);
    EXPECT_EQ(director()->getVisibleSize(), GetParam().expectedWin);
    EXPECT_EQ(director()->getVisibleOrigin(), Point());
    EXPECT_EQ(director()->getContentScaleFactor(), 1);
    // The screen's top-left pixel is the design's top-left corner.
    EXPECT_EQ(director()->convertToDesign({0, 0}), Point(0, 640));
    // Screen y grows downwards and design y upwards, so this corner maps to y 0 and the full
    // design width; the tolerance takes up rounding.
    const Point bottomRight = director()->convertToDesign({GetParam().frame.width, GetParam().frame.height});
    EXPECT_NEAR(bottomRight.x, GetParam().expectedWin.width, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, DirectorScreenTest,
                         ::testing::Values(ScreenCase{{960, 640}, {960, 640}},
                                           ScreenCase{{1920, 1080}, {1137.7778f, 640}},
                                           ScreenCase{{1024, 768}, {853.3333f, 640}},
                                           ScreenCase{{480, 320}, {960, 640}}));

// Purgers live for the process: they are registered once and count into statics.
int texturePurges = 0;
int framePurges = 0;

TEST_F(DirectorTest, CachePurgersAllRunAndOutliveTheDirector) {
    // A static initializer, so repeating the test in one process doesn't register the pair again
    // and double the counts. The purgers capture nothing, so they can run after this fixture is
    // gone.
    static const bool registered = [this] {
        director()->addCachePurger([] { ++texturePurges; });
        director()->addCachePurger([] { ++framePurges; });
        return true;
    }();
    ASSERT_TRUE(registered);
    const int textures = texturePurges, frames = framePurges;
    director()->purgeCachedData();
    EXPECT_EQ(texturePurges, textures + 1);
    EXPECT_EQ(framePurges, frames + 1);
    restartEngine();  // the test runtime purges when it tears the engine down
    EXPECT_EQ(texturePurges, textures + 2);
    // The third purge, now after the restart: nothing was registered again, yet the count still
    // rises.
    director()->purgeCachedData();
    EXPECT_EQ(framePurges, frames + 3);
}

TEST_F(DirectorTest, ClockSeamIsTheVirtualClockInTests) {
    const double start = Clock::monotonicSeconds();
    stepFrames(30);
    EXPECT_NEAR(Clock::monotonicSeconds() - start, 1.0, 1e-9);
    clock().advance(5);
    EXPECT_NEAR(Clock::monotonicSeconds() - start, 6.0, 1e-9);
}

}  // namespace
}  // namespace engine
