/*
 * Runs particle nodes on a virtual clock and checks when they start, when they stop and what they
 * draw. The first tests parse emitter name suffixes on their own. The next ones put a node into a
 * scene or a group, step the clock and compare the callback log, the running state or the particle
 * count, and the last ones read pixels back from the renderer. Time moves when a test calls
 * stepSeconds or stepFrames, so the steps add up, and checks are placed shortly before and after
 * the moment a change is due.
 */
#include "runtime/PPNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "content/ani/AniWriter.h"
#include "content/particles/SampleEffects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "particles/PyroParticles.h"
#include "runtime/KPTimer.h"
#include "runtime/PPDelayStartUtil.h"
#include "runtime/PPGroup.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/runtime/ParticleFixtures.h"

namespace {

using particletest::NodeLog;
using particletest::nodeOf;
using particletest::steady;
using testing::ElementsAre;

TEST(PPNodePropTest, EmitterNameSuffixGrammar) {
    // Expected result for one name. When present is false the other fields are not compared, and a
    // zero in them otherwise means the value was not given or was refused.
    struct Case {
        const char* name;
        bool present;
        float x, y, delay, step;
        bool path;
    };
    // A malformed value does not hide the suffix: "glow-P:10;" still yields a result with a zero
    // offset, and "glow-P:a,b;D:1;" still keeps its delay of 1. A suffix without a closing
    // semicolon or with a small letter as key gives no result at all.
    const Case cases[] = {
        {"glow", false, 0, 0, 0, 0, false},
        {"glow-P:10,-20;D:0.5;", true, 10, -20, 0.5f, 0, false},
        {"glow-S:0.05;P:3,4;", true, 3, 4, 0, 0.05f, false},
        {"trail-A:L 0 100 1 L 100 0 1;S:0.05;", true, 0, 0, 0, 0.05f, true},
        {"glow-P:10;", true, 0, 0, 0, 0, false},          // no comma: the offset is malformed
        {"glow-P:a,b;D:1;", true, 0, 0, 1, 0, false},     // not whole numbers
        {"glow-P:1.5,2;", true, 0, 0, 0, 0, false},       // whole numbers only
        {"glow-D:nan;S:inf;", true, 0, 0, 0, 0, false},   // not finite
        {"glow-P:10,20", false, 0, 0, 0, 0, false},       // no ";"
        {"glow-p:10,20;d:1;", false, 0, 0, 0, 0, false},  // keys are capitals
        {"a-b-P:5,6;", true, 5, 6, 0, 0, false},          // searched from the first "-" on
        {"P:5,6;", false, 0, 0, 0, 0, false},             // no "-" at all
    };
    for (const Case& c : cases) {
        auto prop = PPLib::PPNode::getProp(c.name);
        ASSERT_EQ(prop.has_value(), c.present) << c.name;
        if (!prop)
            continue;
        EXPECT_EQ(prop->offsetX, c.x) << c.name;
        EXPECT_EQ(prop->offsetY, c.y) << c.name;
        EXPECT_EQ(prop->delay, c.delay) << c.name;
        EXPECT_EQ(prop->step, c.step) << c.name;
        // The path is a callable, so only whether it was set can be compared here. The next test
        // evaluates it.
        EXPECT_EQ(static_cast<bool>(prop->path), c.path) << c.name;
    }
}

TEST(PPNodePropTest, PathPiecesChainAndAMalformedPieceEndsThePath) {
    // Dereferences the result unchecked, so each name passed in must have a suffix that getProp
    // accepts.
    auto points = [](const std::string& name, float t) { return PPLib::PPNode::getProp(name)->path(t); };
    // A piece is a letter, its numbers and a duration in seconds. The written y comes out negated,
    // so "L 0 100 1" ends at (0, -100), and the next line starts from that point.
    EXPECT_EQ(points("t-A:L 0 100 1 L 100 0 1;", 1), engine::Point(0, -100));
    EXPECT_EQ(points("t-A:L 0 100 1 L 100 0 1;", 2), engine::Point(100, -100));
    // The curve runs from (0, 0) to (100, 0) with (50, 100) as control point. Half way, the
    // weights 1/4, 1/2 and 1/4 give x = 25 + 25 = 50 and y = 50, which is then negated.
    EXPECT_EQ(points("t-A:B 100 0 50 100 1;", 0.5f), engine::Point(50, -50));
    // At 2 s the path is past its one valid piece and stays on that piece's end. The well-formed
    // piece after the unknown letter is dropped as well.
    EXPECT_EQ(points("t-A:L 0 100 1 X 5 5 1 L 100 0 1;", 2), engine::Point(0, -100)) << "an unknown letter";
    EXPECT_EQ(points("t-A:L 0 100 1 L 100 0;", 2), engine::Point(0, -100)) << "missing numbers";
    EXPECT_FALSE(PPLib::PPNode::getProp("t-A:Q 1 2 3;")->path) << "no piece read";
}

class PPNodeTest : public particletest::ParticleScene {
protected:
    // A started node in the scene, with a callback log.
    PPLib::PPNode* play(const std::vector<PyroParticles::EmitterDef>& emitters, const std::string& key) {
        PPLib::PPNode* node = nodeOf(emitters, key);
        EXPECT_TRUE(node);
        // The log is attached before the start, so that the "start" entry is recorded too.
        node->addCallback(&log);
        scene()->addChild(node);
        node->start();
        return node;
    }
    NodeLog log;
};

TEST_F(PPNodeTest, AFileWithoutTheEmitterGivesANodeThatDoesNotStart) {
    // The third argument selects an emitter by name. The file holds only "a", so the node exists
    // but has nothing to run.
    PPLib::PPNode* node = nodeOf({steady("a")}, "node-missing-emitter", "b");
    ASSERT_TRUE(node);
    node->start();
    EXPECT_FALSE(node->isStart());
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    // Bytes that do not parse give no node at all, unlike a good file that lacks the requested
    // emitter.
    EXPECT_EQ(PPLib::PPNode::createWithPPFileData(junk.data(), 3, "node-junk", nullptr, true), nullptr);
}

TEST_F(PPNodeTest, NoParticlesStopsAfterTheStopTime) {
    PPLib::PPNode* node = play({steady("quiet", 0, 0)}, "node-quiet");
    // The checks at 0.36 s and 0.46 s sit on either side of the moment when a node without
    // particles gives up.
    stepSeconds(0.36);
    EXPECT_TRUE(node->isStart());
    stepSeconds(0.1);
    EXPECT_FALSE(node->isStart());
    EXPECT_THAT(log.entries, ElementsAre("start", "stop"));
}

TEST_F(PPNodeTest, AnEmitterNotBegunYetCountsAsAlive) {
    PPLib::PPNode* node = play({steady("quiet-D:1;", 0, 0)}, "node-delayed-quiet");
    // The count towards the stop begins once the delay of 1 s is over. At 1.3 s the node has been
    // empty for 0.3 s and still runs, and at 1.6 s it has been empty for 0.6 s.
    stepSeconds(1.3);
    EXPECT_TRUE(node->isStart()) << "alive until its delay is over";
    stepSeconds(0.3);
    EXPECT_FALSE(node->isStart());
}

TEST_F(PPNodeTest, MaximumLifeStopsWhileParticlesLiveAndASlowStopCarriesItsFlag) {
    // Particles of 2 s: those out before the slow stop still live when the maximum life ends the node.
    PPLib::PPNode* node = play({steady("busy", 20, 10, 2)}, "node-busy");
    node->setMaxLifeTime(2, true);
    bool flag = false;
    // The lambda writes to a local by reference, which holds because the event arrives during the
    // steps below, while the local is still in scope.
    node->getNotificationCenter().addObserver<bool>(PPLib::PPNode::kEndEvent, [&](int, bool f) { flag = f; });
    stepSeconds(1);
    node->slowStop();
    EXPECT_TRUE(node->isStart()) << "a slow stop keeps running";
    // This reaches 1.9 s, just before the maximum life of 2 s, and the next step passes it at 2.1
    // s. Particles let out just before the slow stop at 1 s would live until 3 s, so the end does
    // not come from running empty.
    stepSeconds(0.9);
    EXPECT_TRUE(node->isStart());
    EXPECT_TRUE(node->getEmitters()[0]->HasParticles());
    stepSeconds(0.2);
    EXPECT_FALSE(node->isStart());
    EXPECT_TRUE(flag);
    EXPECT_THAT(log.entries, ElementsAre("start", "slow", "stop"));
}

TEST_F(PPNodeTest, ALowRateEmitterRunsForItsWholeDuration) {
    PPLib::PPNode* node = play({steady("slow", 2, 3, 1)}, "node-low-rate");
    // Two particles a second for 3 s come out at 0, 0.5 and so on up to 2.5 s, and the last one
    // lives 1 s more. Between two of them the node must not take the emitter for finished.
    stepSeconds(0.5);
    EXPECT_TRUE(node->isStart()) << "its first particle came out at the start";
    EXPECT_TRUE(node->getEmitters()[0]->HasParticles());
    stepSeconds(3.3);
    EXPECT_TRUE(node->isStart()) << "the last particle lives until 3.5 s";
    stepSeconds(0.5);
    EXPECT_FALSE(node->isStart());
}

TEST_F(PPNodeTest, AnEndlessEmitterRunsUntilItsSlowStopThenDiesOut) {
    PPLib::PPNode* node =
        play({steady("smoke", 10, PyroParticles::PyroFileLimits::kEndless, 1)}, "node-endless");
    stepSeconds(90);
    ASSERT_TRUE(node->isStart()) << "beyond any fixed duration";
    EXPECT_TRUE(node->getEmitters()[0]->HasParticles());
    node->slowStop();
    // The particles live 1 s, so 1.2 s after the slow stop the last ones are gone. The node itself
    // goes on a little longer before it ends.
    stepSeconds(1.2);
    EXPECT_FALSE(node->getEmitters()[0]->HasParticles()) << "nothing new after the slow stop";
    stepSeconds(0.4);
    EXPECT_FALSE(node->isStart());
    EXPECT_THAT(log.entries, ElementsAre("start", "slow", "stop"));
}

TEST_F(PPNodeTest, StartOnARunningNodeStopsItFirstAndRestartsItsEmitters) {
    PPLib::PPNode* node = play({steady("busy")}, "node-restart");
    stepSeconds(0.5);
    ASSERT_TRUE(node->getEmitters()[0]->HasParticles());
    node->start();
    // The restart reports a stop for the old run before the new start, so listeners see matched
    // pairs.
    EXPECT_THAT(log.entries, ElementsAre("start", "stop", "start"));
    EXPECT_FALSE(node->getEmitters()[0]->HasParticles()) << "from time 0 again";
    EXPECT_EQ(node->getStartTime(), clock().now());
}

TEST_F(PPNodeTest, AutoRemovedNodeLeavesItsParentInsideItsOwnDraw) {
    PPLib::PPNode* node = play({steady("quiet", 0, 0)}, "node-auto-remove");
    node->setAutoRemoveFromParent(true);
    // Until the pool is drained it holds a reference of its own, which would hide a node that is
    // destroyed too early. Since the removal can free the node during the steps, only the scene
    // and the log are looked at afterwards.
    drainAutoreleasePool();  // only the scene holds it now
    stepSeconds(0.6);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_THAT(log.entries, ElementsAre("start", "stop"));
}

// Destruction frees the node's parts: it does not hold itself, call its callbacks or leave its parent.
TEST_F(PPNodeTest, DestroyingAStartedNodeCallsNoOneAndHoldsNothing) {
    PPLib::PPNode* node = nodeOf({steady("busy")}, "node-destroyed");
    // The test needs its own reference because no scene holds this node and the drain drops the
    // pool's. The release further down is then the last one and destroys the node while it is
    // running.
    node->retain();
    drainAutoreleasePool();
    node->addCallback(&log);
    node->start();
    stepFrames(3);
    node->release();
    EXPECT_THAT(log.entries, ElementsAre("start"));
    EXPECT_EQ(log.getReferenceCount(), 1u) << "the callback was released";
}

TEST_F(PPNodeTest, AStepOfZeroOrLessUsesTheDefaultStep) {
    PPLib::PPNode* node = play({steady("busy")}, "node-zero-step");
    PPLib::_PPConfig config = node->getConfig();
    // A step of zero would never move the simulation forward. About four particles after 0.2 s
    // show that time does advance.
    config.step = 0;
    node->setConfig(config);
    stepSeconds(0.2);
    EXPECT_NEAR(node->getEmitters()[0]->GetNumParticles(), 4, 1);
}

TEST_F(PPNodeTest, CatchUpAfterTimeOffScreenIsAtMostOneSecond) {
    // A long-lived emitter: every particle let out stays, so the count shows the simulated time.
    PPLib::PPNode* node = play({steady("keep", 10, 60, 60)}, "node-catch-up");
    // Leaving the scene drops the scene's reference, so the test keeps the node alive until it has
    // been added again.
    node->retain();
    stepSeconds(1);
    const int before = node->getEmitters()[0]->GetNumParticles();
    node->removeFromParent();
    stepSeconds(10);
    scene()->addChild(node);
    node->release();
    // One frame does the whole catch-up. At ten particles a second, one second adds about 10,
    // while the full time away would add about 100.
    stepFrames(1);
    EXPECT_NEAR(node->getEmitters()[0]->GetNumParticles() - before, 10, 1) << "one second, not ten";
}

TEST_F(PPNodeTest, ObserversAndLinkedStarts) {
    PPLib::PPNode* first = play({steady("quiet", 0, 0)}, "node-link-a");
    // This node is never added to the scene, so the handle is what keeps it alive.
    engine::RefPtr<PPLib::PPNode> second = nodeOf({steady("busy")}, "node-link-b");
    first->linkStart(second.get(), -1, 0);
    // An outside stop and an end by itself are told apart: only the second one passes the start on
    // through the link.
    first->stop();
    EXPECT_FALSE(second->isStart()) << "a stop from outside does not pass the start on";
    first->start();
    stepSeconds(0.5);
    EXPECT_FALSE(first->isStart());
    EXPECT_TRUE(second->isStart()) << "an end-only link fires when the node ends by itself";
    second->stop();
    // Once the link is removed, the same run of the first node that started the second before must
    // leave it stopped.
    first->removeLinkStart(second.get());
    first->start();
    stepSeconds(0.5);
    EXPECT_FALSE(second->isStart());
}

TEST_F(PPNodeTest, DelayStartWaitsForTheNodesTimerWhichOnlyItsOwnerStarts) {
    PPLib::PPNode* node = play({steady("busy")}, "node-delay");
    // play() has already started the node, so it is stopped first to make the delayed start
    // visible.
    node->stop();
    node->delayStart(2);
    stepSeconds(1);
    EXPECT_FALSE(node->isStart());
    // The step of one second had no effect because the node's timer stood still. The delay is
    // counted on that timer, which delayStart does not start.
    node->getTimer()->start();
    stepSeconds(0.3);
    EXPECT_TRUE(node->isStart());
}

TEST_F(PPNodeTest, GroupStartsItsAutoStartItemsAndStopsThemAll) {
    PPLib::PPNode* a = nodeOf({steady("busy")}, "group-a");
    PPLib::PPNode* b = nodeOf({steady("busy")}, "group-b");
    engine::RefPtr<PPLib::PPGroup> group = PPLib::PPGroup::create();
    group->addItem(a, true);
    group->addItem(b, false);
    b->start();
    // Starting the group first stops its items and then starts the auto-start ones, which is why
    // the node started by hand one line earlier ends up stopped.
    group->start();
    EXPECT_TRUE(a->isStart());
    EXPECT_FALSE(b->isStart()) << "stopped, and not an auto-start item";
    // Adding an item again changes its auto-start flag instead of making a second entry, so it is
    // no longer found under the old flag.
    group->addItem(b, true);
    EXPECT_TRUE(group->contains(b, true));
    EXPECT_FALSE(group->contains(b, false));
    group->stop();
    EXPECT_FALSE(a->isStart());
    group->delayStart(1);
    stepSeconds(1.1);
    EXPECT_TRUE(a->isStart() && b->isStart());
    group->removeItem(a);
    EXPECT_FALSE(group->contains(a, true));
}

TEST_F(PPNodeTest, DelayStartUtilStartsOnceAfterTheSeconds) {
    PPLib::PPNode* node = nodeOf({steady("busy")}, "delay-util");
    engine::RefPtr<PPLib::PPDelayStartUtil> util = PPLib::PPDelayStartUtil::create(node);
    util->startDelay(0.5f);
    util->startDelay(1.0f);  // replaces the first
    // The replaced delay of 0.5 s would have fired by now. The second one is due at 1.0 s and is
    // checked at 1.1 s.
    stepSeconds(0.7);
    EXPECT_FALSE(node->isStart());
    stepSeconds(0.4);
    EXPECT_TRUE(node->isStart());
    EXPECT_FALSE(util->isPending());
}

// Offscreen pixels on the virtual clock; the node sits at (200, 200) of the 960 x 640 frame.
class PPNodeDrawTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
    }
    void TearDown() override {
        // When SetUp was skipped for want of a GL context, nothing was attached and there is
        // nothing to detach.
        if (engine::Renderer::getInstance().hasContext())
            engine::Renderer::getInstance().detachFrom(director());
        HeadlessRuntime::TearDown();
    }
    PPLib::PPNode* place(const std::vector<PyroParticles::EmitterDef>& emitters, const std::string& key,
                         const char* name = nullptr) {
        PPLib::PPNode* node = nodeOf(emitters, key, name);
        node->setPosition(200, 200);
        scene()->addChild(node);
        node->start();
        return node;
    }
    // Whether any pixel within 3 of (x, y) is lit.
    bool lit(int x, int y) {
        // Reads a 7 x 7 block whose middle pixel is (x, y), which allows for a dot drawn a few
        // pixels off.
        engine::Image area = engine::Renderer::getInstance().readPixels(x - 3, y - 3, 7, 7);
        for (int py = 0; py < 7; ++py) {
            for (int px = 0; px < 7; ++px) {
                // The mask drops the lowest byte, the alpha, so opaque black counts as unlit.
                if ((area.pixelAt(px, py) & 0xFFFFFF00u) != 0)
                    return true;
            }
        }
        return false;
    }
    bool anythingLit() {
        // The square from 100 to 399 on both axes surrounds the node at (200, 200) with room for
        // its offsets. The data has four bytes a pixel, and the alpha is skipped.
        engine::Image frame = engine::Renderer::getInstance().readPixels(100, 100, 300, 300);
        for (std::size_t i = 0; i < frame.getData().size(); i += 4) {
            if (frame.getData()[i] | frame.getData()[i + 1] | frame.getData()[i + 2])
                return true;
        }
        return false;
    }
};

TEST_F(PPNodeDrawTest, OffsetEmitterShowsNothingForHalfASecondThenTenRightAndTwentyUp) {
    place(effects::sparkleEmitters(), "draw-sparkle", effects::kGlowEmitter);
    stepSeconds(0.4);
    EXPECT_FALSE(anythingLit());
    stepSeconds(0.3);
    // The node's (200, 200) plus 10 right and 20 up is (210, 220), since y grows upwards here. The
    // point (210, 180) would be lit if the sign of y were turned round.
    EXPECT_TRUE(lit(210, 220));
    EXPECT_FALSE(lit(200, 200));
    EXPECT_FALSE(lit(210, 180)) << "up on screen, not down";
}

TEST_F(PPNodeDrawTest, TrailGoesUpForASecondThenRight) {
    place(effects::trailEmitters(), "draw-trail");
    stepSeconds(0.5);
    // The emitter climbs 100 units in the first second, so it is at 250 after half of it and at
    // 300 at its end. A second later it has moved 100 to the right.
    EXPECT_TRUE(lit(200, 250));
    stepSeconds(0.5);
    EXPECT_TRUE(lit(200, 300));
    EXPECT_FALSE(lit(200, 200)) << "the first particles are gone";
    stepSeconds(1.0);
    EXPECT_TRUE(lit(300, 300));
    EXPECT_FALSE(lit(200, 300));
}

TEST_F(PPNodeDrawTest, ASpriteDrawnAfterANodeKeepsItsOwnBlendingAndTexture) {
    place(effects::sparkleEmitters(), "draw-then-sprite", effects::kSparksEmitter);
    engine::Image red(20, 20);
    red.fillRect(0, 0, 20, 20, 255, 0, 0, 128);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(red);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(600, 300);
    // The higher order puts the sprite after the node in the same frame, so blending or a texture
    // left behind by the particles would show on it.
    scene()->addChild(sprite, 1);
    stepFrames(3);
    // Straight alpha over black: half red, not the additive particles' blending or their dot.
    const std::uint32_t colour = engine::Renderer::getInstance().readPixel(600, 300) | 0xFF;
    // Red at alpha 128 over black gives 255 x 128 / 255 = 128, which is 0x80. Additive or opaque
    // drawing would miss this value or leave the particle's dot in its place.
    EXPECT_TRUE(engine::test::colorNear(colour, 0x800000FF, 3));
    EXPECT_GT(engine::Renderer::getInstance().getLastFrameDrawCalls(), 1u);
}

// The same effect at 30, 60 and 120 frames a second looks the same on the clock.
class PPNodeFrameRateTest : public PPNodeDrawTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PPNodeDrawTest::SetUp();
        // Set after the base SetUp, so that the interval chosen by the parameter is the one in
        // force when the test steps the clock.
        director()->setAnimationInterval(1.0 / GetParam());
    }
    // One particle let out at the start, drawn as a square of 8 in its own colour.
    static PyroParticles::EmitterDef single(const std::string& name, float life, float speed) {
        PyroParticles::EmitterDef e = steady(name, 0, 0, life);
        // With a rate and duration of zero the burst is the only source, so exactly one particle
        // exists and its age equals the time since the start.
        e.burst = 1;
        e.speedMin = e.speedMax = speed;
        e.texture = PyroParticles::TextureKind::Png;
        // Sixteen bytes of 255 make a white, opaque 2 x 2 image, so the colour on screen is the
        // particle's own.
        e.png = ani::encodePng(2, 2, std::vector<std::uint8_t>(16, 255));
        return e;
    }
    // The frame rate is part of the key, so the three runs of a test do not share one file key.
    std::string key(const char* what) const { return std::string(what) + std::to_string(GetParam()); }
};

TEST_P(PPNodeFrameRateTest, AOneSecondParticleIsSeenAt0_9AndGoneAt1_1) {
    place({single("second", 1, 0)}, key("rate-life-"));
    stepSeconds(0.9);
    EXPECT_TRUE(lit(200, 200));
    stepSeconds(0.2);
    EXPECT_FALSE(lit(200, 200));
}

TEST_P(PPNodeFrameRateTest, AParticleAt100UnitsASecondIsAtX300After3Seconds) {
    place({single("mover", 5, 100)}, key("rate-speed-"));
    stepSeconds(3);
    // The particle has gone 3 x 100 = 300 units from x = 200. Its square covers about 496 to 504,
    // while the blocks read round 490 and 510 end at 493 and begin at 507, so an error of a few
    // pixels fails the test.
    EXPECT_TRUE(lit(500, 200));
    EXPECT_FALSE(lit(490, 200));
    EXPECT_FALSE(lit(510, 200));
}

TEST_P(PPNodeFrameRateTest, TheColourIsHalfWayAtHalfLife) {
    PyroParticles::EmitterDef e = single("fade", 2, 0);
    e.colourStart = {0, 0, 0, 255};
    e.colourEnd = {200, 200, 200, 255};
    place({e}, key("rate-colour-"));
    stepSeconds(1);
    const std::uint32_t colour = engine::Renderer::getInstance().readPixel(200, 200) | 0xFF;
    // Half way through a life of 2 s, each channel is half way from 0 to 200, which is 100 or
    // 0x64. The tolerance of 6 leaves room for the age being rounded to a simulation step.
    EXPECT_TRUE(engine::test::colorNear(colour, 0x646464FF, 6));
}

// The three tests run once for each rate, with expectations that do not depend on it.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PPNodeFrameRateTest, testing::Values(30, 60, 120));

}  // namespace
