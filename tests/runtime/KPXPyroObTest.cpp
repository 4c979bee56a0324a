/*
 * Runs clips whose events start particle effects and checks the life of the resulting nodes, after
 * plain tests of the event text parser and the angle helper. The fixture puts a stage with a
 * KPXPyroOb into a scene and plays one instance; frames() numbers the log, steps the scene once
 * and lets EffectLog compare the stage's children with those it knew. The expected lines share one
 * timeline: a node appears in frame 11, follows its marker through 21 and is slowed or stopped in
 * 22. A pass lasts 30 frames, so a looping clip gives a new node in 41.
 */
#include "runtime/KPXPyroOb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content/particles/ParticleWriter.h"
#include "content/particles/SampleEffects.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXPyroEventCallback.h"
#include "runtime/PPNode.h"
#include "runtime/PyroKPXEventData.h"
#include "tests/runtime/MovieClipFixtures.h"
#include "tests/runtime/ParticleFixtures.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST(PyroKPXEventDataTest, EventTextGrammar) {
    struct Case {
        const char* text;
        bool valid;
        const char* file;
        const char* emitter;
        bool slowstop;
        float scale, rotation;
        int zorder;
        bool maxlife, emanate;
    };
    // Parameter names match in either case, and so do the values false and stage. A value that
    // does not parse or is not finite leaves the default: scale=x gives 1, zorder=1.5 gives 0 and
    // not 1, rotation=inf gives 0. slowstop=no leaves slowstop on, while false turns it off. Text
    // after a second @ is dropped, and so are novalue and =3.
    const Case cases[] = {
        {"sparkle.ppf@glow-P:10,-20;D:0.5;  scale=2   ZORDER=5", true, "sparkle.ppf", "glow-P:10,-20;D:0.5;",
         true, 2, 0, 5, false, false},
        {"var/particle/trail.ppf slowstop=false", true, "var/particle/trail.ppf", "", false, 1, 0, 0, false,
         false},
        {"a.ppf SlowStop=FALSE MaxLife=Stage", true, "a.ppf", "", false, 1, 0, 0, true, false},
        {"a.ppf slowstop=no maxlife=yes emanate=1", true, "a.ppf", "", true, 1, 0, 0, false, true},
        {"a.ppf@e@ignored rotation=-30.5 scale=x zorder=1.5", true, "a.ppf", "e", true, 1, -30.5f, 0, false,
         false},
        {"a.ppf scale=nan rotation=inf novalue =3 other=1", true, "a.ppf", "", true, 1, 0, 0, false, false},
        {"A.PPF@Glow", true, "A.PPF", "Glow", true, 1, 0, 0, false, false},  // the first word keeps its case
        {"@glow scale=2", false, "", "", true, 1, 0, 0, false, false},
        {" a.ppf", false, "", "", true, 1, 0, 0, false, false},  // a leading space: an empty first word
        {"", false, "", "", true, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        std::optional<PyroKPXEventData> data = PyroKPXEventData::parse(c.text);
        ASSERT_EQ(data.has_value(), c.valid) << c.text;
        // A refused text has no fields to compare; the remaining values in its row are fillers.
        if (!data)
            continue;
        EXPECT_EQ(data->file, c.file) << c.text;
        EXPECT_EQ(data->emitter, c.emitter) << c.text;
        EXPECT_EQ(data->slowstop, c.slowstop) << c.text;
        EXPECT_EQ(data->scale, c.scale) << c.text;
        EXPECT_EQ(data->rotation, c.rotation) << c.text;
        EXPECT_EQ(data->zorder, c.zorder) << c.text;
        EXPECT_EQ(data->maxlifeStage, c.maxlife) << c.text;
        EXPECT_EQ(data->emanate, c.emanate) << c.text;
    }
}

TEST(PyroKPXEventDataTest, AnglesAreBroughtIntoOneTurn) {
    EXPECT_FLOAT_EQ(KPXPyroEventCallback::normalizedAngle(370), 10);
    EXPECT_FLOAT_EQ(KPXPyroEventCallback::normalizedAngle(-30), 330);
    EXPECT_FLOAT_EQ(KPXPyroEventCallback::normalizedAngle(720), 0);
    // Neighbouring floats near 1e30 lie far more than 360 apart, so subtracting turns one by one
    // would never change the value. The result has to match a single fmod.
    EXPECT_FLOAT_EQ(KPXPyroEventCallback::normalizedAngle(1e30f), std::fmod(1e30f, 360.0f));
    // NaN and infinity have no remainder within a turn, so they become 0.
    EXPECT_EQ(KPXPyroEventCallback::normalizedAngle(std::nanf("")), 0);
    EXPECT_EQ(KPXPyroEventCallback::normalizedAngle(-INFINITY), 0);
}

// Records what happens to the stage's particle nodes, one line per change, labelled by the frame:
// "11 new 0 (40,60) z5 s2", "12 move 0 (48,60)", "22 slow 0", "40 stop 0", "40 gone 0".
class EffectLog : public engine::Ref, public PPLib::PPNodeCallback {
public:
    engine::Ref* getObject() override { return this; }
    // The log registers with a node in look(), after the frame in which the node appeared. A start
    // within that frame therefore leaves no line, and a node's history begins with "new".
    void ppNodeStartCallback(PPLib::PPNode* node) override { add("start", node); }
    void ppNodeStepCallback(PPLib::PPNode*, float) override {}
    void ppNodeBeginSlowStopCallback(PPLib::PPNode* node, float) override { add("slow", node); }
    void ppNodeStopCallback(PPLib::PPNode* node, float) override { add("stop", node); }

    // Callbacks during the frame are labelled with it.
    void setFrame(unsigned long long frame) { frame_ = frame; }
    // Looks at the stage after the frame.
    void look(KPXMovieClipStage* stage) {
        // Collects the particle nodes still on the stage, so that the second loop can tell which
        // known ones have left.
        std::map<PPLib::PPNode*, bool> present;
        for (engine::Node* child : stage->getChildren()) {
            auto* node = dynamic_cast<PPLib::PPNode*>(child);
            if (!node)
                continue;
            present[node] = true;
            auto it = known_.find(node);
            if (it == known_.end()) {
                // The right side is evaluated before the entry is inserted, so size() counts the
                // earlier nodes and the first node gets index 0.
                known_[node] = {static_cast<int>(known_.size()), node->getPosition()};
                // Must follow the entry in known_, because the callbacks reach add(), which looks
                // up the index there.
                node->addCallback(this);
                held_.emplace_back(node);
                add("new", node, true);
            } else if (it->second.position != node->getPosition()) {
                it->second.position = node->getPosition();
                add("move", node, true);
            }
        }
        for (auto& [node, info] : known_) {
            // The gone flag keeps a node that has left from being reported again after each later
            // frame.
            if (!info.gone && !present.count(node)) {
                info.gone = true;
                add("gone", node);
            }
        }
    }
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> linesOf(int node) const {
        std::vector<std::string> out;
        // Appended, not " " + text: GCC 12 at -O3 reports a false overlap there.
        const std::string word = std::string(" ").append(std::to_string(node));
        for (const std::string& line : lines_) {
            // The index must stand right after the second space. In "22 stop 0" that space is at
            // position 7, where " 0" is found; the frame number at the start has no space before
            // it and cannot match.
            if (line.find(word) != std::string::npos &&
                line.rfind(word) == line.find(' ', line.find(' ') + 1))
                out.push_back(line);
        }
        return out;
    }
    PPLib::PPNode* node(int index) const {
        for (auto& [node, info] : known_) {
            if (info.index == index)
                return node;
        }
        return nullptr;
    }

private:
    struct Info {
        int index;
        engine::Point position;
        bool gone = false;
    };
    void add(const char* what, PPLib::PPNode* node, bool where = false) {
        // The lookup with [] would insert an entry with index 0 for an unknown node, so callers
        // enter the node into known_ first.
        std::string line = std::to_string(frame_) + " " + what + " " + std::to_string(known_[node].index);
        if (where) {
            char text[96];
            // %g drops trailing zeros, and at() formats its expected positions the same way, so
            // the two texts can be compared directly.
            std::snprintf(text, sizeof text, " (%g,%g) z%d s%g", node->getPosition().x, node->getPosition().y,
                          node->getZOrder(), node->getScale());
            line += text;
        }
        lines_.push_back(line);
    }

    unsigned long long frame_ = 0;
    std::map<PPLib::PPNode*, Info> known_;
    // Keeps each node alive after it leaves the stage. Tests can still ask it isStart(), and its
    // address, the key in known_, cannot be reused by a new node.
    std::vector<engine::RefPtr<PPLib::PPNode>> held_;
    std::vector<std::string> lines_;
};

class KPXPyroObTest : public particletest::ParticleScene {
protected:
    // A stage of the movie in the scene (held by the scene only), with the particle observer, and a
    // looping instance whose frames line up with the director's.
    KPXMovieClipInstance* play(const ani::Movie& movie, int repeat = -1) {
        {
            // This reference ends with the block, after the scene has taken its own. From then on
            // the raw stage pointer is valid only as long as the scene holds the stage.
            engine::RefPtr<KPXMovieClipStage> made = movietest::stageOf(movie);
            stage = made.get();
            stage->addMovieClipInstanceLifeOb(KPXPyroOb::create(stage));
            scene()->addChild(stage);
        }
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(effects::kClip);
        instance->setRepeat(repeat);
        // The start is set back by half a clip frame, so the steps read the clock in the middle of
        // a frame and not on a boundary, where rounding could select either neighbour.
        instance->setCurrentFrame(0, clock().now() - 0.5 / effects::kFrameRate);
        // Releases what the setup left in the pool, so that temporary references do not prolong
        // any object's life during the test.
        drainAutoreleasePool();
        return instance;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Set before the step, since stop and slow callbacks arrive while the frame runs;
            // look() then uses the same number for what it finds afterwards.
            log.setFrame(framesRun() + 1);
            stepFrames(1);
            if (stage->getParent())
                log.look(stage);
        }
    }
    // The trail and the sparkle, embedded.
    static std::vector<ani::EmbeddedFile> trailFile() {
        return {{"trail.ppf", ppf::writePyroFile(effects::trailEmitters())},
                {"sparkle.ppf", ppf::writePyroFile(effects::sparkleEmitters())}};
    }
    static std::string at(int frame) {
        char text[64];
        std::snprintf(text, sizeof text, "(%g,%g)", effects::markerCentreX(frame), effects::markerCentreY());
        return text;
    }

    KPXMovieClipStage* stage = nullptr;
    EffectLog log;
};

TEST_F(KPXPyroObTest, LoopingClipStartsFollowsSlowsAndStartsAgainOnTheNextPass) {
    play(effects::embeddedMovie());
    frames(30);
    // Slowed down past frame 21, its particles still fading out.
    ASSERT_TRUE(log.node(0));
    EXPECT_TRUE(log.node(0)->isStart());
    frames(15);
    const std::vector<std::string> first = log.linesOf(0);
    // Needed before the fixed indexes below: one "new" line, ten "move" lines and one "slow" line
    // make 12.
    ASSERT_GE(first.size(), 12u);
    EXPECT_EQ(first[0], "11 new 0 " + at(10) + " z5 s2")
        << "past frame 10, on the marker, scale and draw order";
    // Director frame f + 1 shows the marker of clip frame f, so f = 11 is entry 1 and reads "12
    // move 0".
    for (int f = 11; f <= 20; ++f)
        EXPECT_EQ(first[static_cast<std::size_t>(f - 10)],
                  std::to_string(f + 1) + " move 0 " + at(f) + " z5 s2");
    EXPECT_EQ(first[11], "22 slow 0");
    EXPECT_THAT(log.lines(), Contains("41 new 1 " + at(10) + " z5 s2")) << "a new node on the next pass";
}

TEST_F(KPXPyroObTest, WithoutSlowStopTheNodeGoesAtOnce) {
    play(effects::pyroMovie({"trail.ppf slowstop=false"}, trailFile()));
    frames(23);
    // The superset check passes over the "new" and "move" lines that come before.
    EXPECT_THAT(log.linesOf(0), testing::IsSupersetOf({"22 stop 0", "22 gone 0"}));
    EXPECT_THAT(log.lines(), Not(Contains("22 slow 0")));
}

TEST_F(KPXPyroObTest, ByDefaultTheParticlesDieOutFirst) {
    play(effects::pyroMovie({"trail.ppf"}, trailFile()));
    frames(30);
    EXPECT_THAT(log.lines(), Contains("22 slow 0"));
    EXPECT_THAT(log.lines(), Not(Contains("22 stop 0")));
    EXPECT_TRUE(log.node(0)->isStart()) << "still running while its particles die out";
}

// The instance ends (one pass) while its node dies out: the node stops at once, from inside the
// instance's own removal (ASan: everything it touches stays alive through the call).
TEST_F(KPXPyroObTest, AnInstanceRemovedWhileItsNodeSlowsStopsIt) {
    // The first two texts share their first word and give one node, the third gives another. Two
    // nodes are needed so that the set of stopping nodes still holds one after the first is
    // removed. Repeat 0 plays a single pass.
    play(effects::pyroMovie({"trail.ppf", "trail.ppf scale=2", "sparkle.ppf@sparks"}, trailFile()), 0);
    frames(32);
    // Each stop takes its node out of the stopping set while the set is being walked.
    EXPECT_THAT(log.linesOf(0), testing::IsSupersetOf({"22 slow 0", "30 stop 0", "30 gone 0"}));
    EXPECT_THAT(log.linesOf(1), testing::IsSupersetOf({"22 slow 1", "30 stop 1", "30 gone 1"}));
}

TEST_F(KPXPyroObTest, MaxlifeStageFadesOnAfterItsInstance) {
    play(effects::pyroMovie({"trail.ppf maxlife=stage"}, trailFile()), 0);
    // Ten frames beyond the end of the single pass, so the instance has been removed and the node
    // runs without it.
    frames(40);
    EXPECT_TRUE(stage->getMovieClipInstances().empty()) << "the instance is gone";
    ASSERT_TRUE(log.node(0));
    EXPECT_TRUE(log.node(0)->isStart()) << "the effect goes on";
    frames(90);
    const std::vector<std::string> lines = log.linesOf(0);
    // The last frame depends on how long the particles live, so the number is cut off. One column
    // serves both lines, because a stop and a removal in the same frame carry the same number.
    EXPECT_EQ(lines[lines.size() - 2].substr(lines.back().find(' ')), " stop 0");
    EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " gone 0") << "left the stage in its own draw";
}

TEST_F(KPXPyroObTest, TwoFirstWordsRunTwoNodesAndOneWordOne) {
    // A node belongs to the first word of the text: trail.ppf and trail.ppf scale=3 count as one,
    // so three events give two nodes.
    play(effects::pyroMovie({"trail.ppf", "sparkle.ppf@sparks", "trail.ppf scale=3"}, trailFile()));
    frames(12);
    EXPECT_THAT(log.lines(), Contains(testing::StartsWith("11 new 0")));
    EXPECT_THAT(log.lines(), Contains(testing::StartsWith("11 new 1")));
    EXPECT_THAT(log.lines(), Not(Contains(testing::StartsWith("11 new 2"))));
    EXPECT_EQ(stage->getChildrenCount(), 2u);
}

TEST_F(KPXPyroObTest, PlainOrMarkerlessEventsStartNothing) {
    // The two first words differ, so each event would get its own node and neither can hide the
    // other's failure.
    ani::Movie movie = effects::pyroMovie({"trail.ppf", "trail.ppf@x"}, trailFile());
    movie.events[0].name = "EVENT_PYRO";  // not continuing
    movie.events[1].markerWidth = 0;      // no marker
    play(movie);
    frames(25);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(stage->getChildrenCount(), 0u);
}

TEST_F(KPXPyroObTest, MarkerRotationAndTheTextsAddUpWithinOneTurn) {
    ani::Movie movie = effects::pyroMovie({"trail.ppf rotation=20"}, trailFile());
    // A marker 1000 wide turned to 350 degrees (10 degrees up from the x axis).
    movie.events[0].markerWidth = movie.events[0].markerHeight = 1000;
    for (ani::Reference& r : movie.clips[0].references) {
        // Turns the edge 10 degrees towards +y, which reads as 360 - 10 = 350; the text adds 20,
        // and 370 comes back as 10. The large marker keeps truncation small: the edge becomes
        // (984, 173), about 9.97 degrees, within the tolerance of 0.1. At width 100 it would be
        // (98, 17), about 9.84, and miss it.
        r.corners[4] = r.corners[0] + 1000 * std::cos(10 * 3.14159265f / 180);
        r.corners[5] = r.corners[1] + 1000 * std::sin(10 * 3.14159265f / 180);
    }
    play(movie);
    frames(12);
    ASSERT_TRUE(log.node(0));
    EXPECT_NEAR(log.node(0)->getRotation(), 10, 0.1);
}

TEST_F(KPXPyroObTest, InstancePlacementScalesThePosition) {
    KPXMovieClipInstance* instance = play(effects::pyroMovie({"trail.ppf scale=0.5"}, trailFile()));
    instance->setPosition({100, 50});
    instance->setScaleX(2);
    instance->setScaleY(3);
    // Stops at the first frame that has the node, so its position is still the marker centre of
    // clip frame 10.
    frames(11);
    ASSERT_TRUE(log.node(0));
    EXPECT_EQ(log.node(0)->getPosition(),
              engine::Point(2 * effects::markerCentreX(10) + 100, 3 * effects::markerCentreY() + 50));
    // 2 * 1 * 0.5 = 1. The y scale of 3 affects the position but not the size; using it here would
    // give 1.5.
    EXPECT_FLOAT_EQ(log.node(0)->getScale(), 1) << "instance x scale, marker scale and the text's";
}

// Each step after a file that gave no node is guarded: nothing is placed, started or stopped.
TEST_F(KPXPyroObTest, AnUnreadableFileGivesNoNodeAndTheEventGoesOnQuietly) {
    play(effects::pyroMovie({"var/particle/absent.ppf"}));
    // Long enough to pass the start, the slow-down and the start of the second pass, each without
    // a node.
    frames(45);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KPXPyroObTest, PathsOutsideTheGamesFilesAreRefused) {
    // Has to exist before the clip plays, or the messages would not be captured.
    engine::LogCapture capture;
    // An absolute path, one that begins with a parent step, and one that enters var and then
    // climbs two levels, which ends above the starting directory. Each must log its refusal
    // exactly once.
    play(effects::pyroMovie({"/etc/effect.ppf", "../effect.ppf", "var/../../effect.ppf"}));
    frames(12);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    const std::vector<std::string> lines = capture.lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("particle file refused") != std::string::npos; }),
              3);
}

// The stage leaves the scene (its instances' listeners cleaned up) while a node dies out: the node
// still stops when its instance goes, and nothing is left holding another.
TEST_F(KPXPyroObTest, AStageRemovedWhileANodeSlowsLeavesNothingBehind) {
    play(effects::pyroMovie({"trail.ppf"}, trailFile()));
    // One frame past the slow-down in 22, so the node is still running while its particles die
    // out.
    frames(23);
    // Keeps the node alive for the last check, after the stage has let go of it.
    engine::RefPtr<PPLib::PPNode> node = log.node(0);
    ASSERT_TRUE(node && node->isStart());
    // The scene held the stage's lasting reference, so the stage pointer must not be used from
    // here on. Draining the pool then drops any releases that were put off, before the node is
    // checked.
    stage->removeFromParent();
    drainAutoreleasePool();
    EXPECT_FALSE(node->isStart());
}

}  // namespace
