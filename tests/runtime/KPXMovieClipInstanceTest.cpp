/*
 * Plays small hand-built clips under a clock set by the tests and compares the events an instance
 * fires with the expected sequence. A test starts an instance, moves the clock with at(), which
 * updates the stage and so steps the instance, then takes the log. A log entry reads frame, event
 * name, state: 0 for a plain event, and 1, 2 or 3 for the begin, continuation and end of a
 * continuing one. A frame's events fire when the stepping leaves it, so an update on clock frame 2
 * logs frames 0 and 1.
 */
#include "runtime/KPXMovieClipInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/KPXMovieClipStage.h"
#include "tests/runtime/MovieClipFixtures.h"

namespace {

using movietest::clipOf;
using testing::ElementsAre;

// A power of two keeps every clock reading of the tests exact.
constexpr int kRate = 8;
// Continuing events are listened to by the name after the prefix: "glow", not
// "EVENT_CONTINUE:glow".
const std::vector<std::string> kAll = {"ENTER_FRAME", "EVENT_ROUND", "INSTANCE_REMOVE", "hit",
                                       "glow",        "GOTO_PLAY",   "GOTO_STOP",       "STOP"};

// Events: 0 "hit" (plain), 1 and 2 continuing "glow" with different first words, 3 GOTO_PLAY "0",
// 4 GOTO_STOP "99" (beyond every clip), 5 continuing "glow" with a marker.
ani::Movie movieWith(std::vector<ani::Clip> clips) {
    ani::Movie movie;
    movie.version = 2;
    movie.frameRate = kRate;
    // The last two values are the marker's size, and 0 by 0 gives an event no placement. Clips
    // refer to these events by their index in this list.
    movie.events = {{"hit", "", 0, 0},
                    {"EVENT_CONTINUE:glow", "red big", 0, 0},
                    {"EVENT_CONTINUE:glow", "blue", 0, 0},
                    {"GOTO_PLAY", "0", 0, 0},
                    {"GOTO_STOP", "99", 0, 0},
                    {"EVENT_CONTINUE:glow", "marked", 100, 100}};
    movie.clips = std::move(clips);
    return movie;
}

class KPXMovieClipInstanceTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so what the pool releases can still reach the stage
    // and the logs.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // Loads the clips and starts one instance of the first, listened to for every event name.
    KPXMovieClipInstance* start(std::vector<ani::Clip> clips, int repeat = 0) {
        // Rewound before the instance is made, so its frame 0 begins at time 0 even when a test
        // calls start() several times.
        scope.clock.set(0);
        stage = movietest::stageOf(movieWith(clips));
        EXPECT_TRUE(stage);
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(clips[0].name);
        instance->setRepeat(repeat);
        log.listen(instance, kAll);
        return instance;
    }
    // Updates the stage in the middle of the given frame of the clock.
    void at(double frame) {
        // Half a frame in, the reading is far from both neighbours: frame 2 becomes 2.5 / 8 =
        // 0.3125 seconds.
        scope.clock.set((frame + 0.5) / kRate);
        stage->updateInstances(engine::Clock::current().now());
    }
    // Compares addresses only, so the instance passed in may already have been freed.
    bool alive(KPXMovieClipInstance* instance) const {
        const auto& list = stage->getMovieClipInstances();
        return std::find(list.begin(), list.end(), instance) != list.end();
    }

    movietest::ClockScope scope;
    movietest::EventLog log;
    movietest::EventLog later;
    // Declared last and so destroyed first: the instances it ends can still send their removal
    // event to the logs above.
    engine::RefPtr<KPXMovieClipStage> stage;
};

TEST_F(KPXMovieClipInstanceTest, RepeatZeroPlaysOncePassesThenRemovesItself) {
    // Each triple of clipOf is frame, event index and corners: here "hit" sits on frame 2, the
    // last of three.
    KPXMovieClipInstance* instance = start({clipOf("walk", 3, {{2, 0, {}}})});
    for (int f = 0; f <= 2; ++f)
        at(f);
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "1 ENTER_FRAME 0"));
    EXPECT_TRUE(alive(instance));
    at(3);
    // The last frame's event fires before the pass ends; the stage drops the instance in that update.
    EXPECT_THAT(log.take(),
                ElementsAre("2 ENTER_FRAME 0", "2 hit 0", "3 EVENT_ROUND 0", "3 INSTANCE_REMOVE 0"));
    EXPECT_TRUE(stage->getMovieClipInstances().empty());
}

TEST_F(KPXMovieClipInstanceTest, RepeatCountsPasses) {
    // Repeat n gives n + 1 passes. With 2, the third round comes at clock frame 9 and ends the
    // instance, while at 8 only two rounds are done; -1 has no end.
    struct {
        int repeat;
        int frames;
        int rounds;
        bool ends;
    } table[] = {{2, 9, 3, true}, {2, 8, 2, false}, {-1, 30, 10, false}};
    for (const auto& row : table) {
        // Held, so that an instance that ends too early fails this row instead of being read freed.
        engine::RefPtr<KPXMovieClipInstance> instance(start({clipOf("walk", 3)}, row.repeat));
        for (int f = 1; f <= row.frames; ++f)
            at(f);
        std::vector<std::string> entries = log.take();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "3 EVENT_ROUND 0"), row.rounds) << row.repeat;
        // Frame 0 is left at clock frames 1, 4, 7 and so on, so 8 frames give (8 + 2) / 3 = 3
        // entries.
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "0 ENTER_FRAME 0"), (row.frames + 2) / 3);
        EXPECT_EQ(!alive(instance.get()), row.ends) << row.repeat;
        if (!row.ends) {
            EXPECT_EQ(instance->getRound(), row.rounds);
        }
    }
}

TEST_F(KPXMovieClipInstanceTest, ContinuingEventBeginsContinuesAndEnds) {
    // glow "red" on frames 2 to 4 of a looping six-frame clip; glow "blue" on frame 3 only.
    start({clipOf("walk", 6, {{2, 1, {}}, {3, 1, {}}, {4, 1, {}}, {3, 2, {}}})}, -1);
    for (int f = 1; f <= 6; ++f)
        at(f);
    // Runs of one name are told apart by the first word of their parameter: on frame 3 "red" goes
    // on (2) while "blue" begins (1). A run ends on the first frame that lacks it, blue on 4 and
    // red on 5.
    EXPECT_THAT(log.take(),
                ElementsAre("0 ENTER_FRAME 0", "1 ENTER_FRAME 0", "2 ENTER_FRAME 0", "2 glow 1",
                            "3 ENTER_FRAME 0", "3 glow 2", "3 glow 1", "4 ENTER_FRAME 0", "4 glow 2",
                            "4 glow 3", "5 ENTER_FRAME 0", "5 glow 3", "6 EVENT_ROUND 0"));
}

TEST_F(KPXMovieClipInstanceTest, RemovalWhileAContinuingEventRunsEndsItFirst) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 6, {{1, 1, {}}, {2, 1, {}}})}, -1);
    // Leaves frames 0 and 1, so the run of "glow" has begun on frame 1 and is still open.
    at(2);
    log.take();
    instance->removeSelf();
    EXPECT_THAT(log.take(), ElementsAre("2 glow 3", "2 INSTANCE_REMOVE 0"));
    instance->removeSelf();
    EXPECT_TRUE(log.take().empty()) << "a second removeSelf does nothing";
}

TEST_F(KPXMovieClipInstanceTest, PlacementComesOnlyWithAMarker) {
    std::array<float, 8> corners{0, 0, 0, 0, 0, 50, 10, 20};
    // Both events sit on frame 0 with the same corners; they differ in that event 5 has a marker
    // size and event 1 has none.
    start({clipOf("walk", 3, {{0, 5, corners}, {0, 1, corners}})}, -1);
    at(1);
    // Stops the test here if entries are missing, since the indexing below needs all three:
    // ENTER_FRAME, then the two events in clip order.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_FLOAT_EQ(log.placements[1].rotation, 270);
    // Halfway between the x of the first corner, 0, and that of the last, 10.
    EXPECT_FLOAT_EQ(log.placements[1].centerX, 5);
    EXPECT_FLOAT_EQ(log.placements[2].width, -1) << "no marker size: no placement";
}

TEST_F(KPXMovieClipInstanceTest, GotoPlayZeroOnTheLastFrameRestartsWithoutARound) {
    // The jump on frame 2 happens before the pass can end, so repeat 0 does not remove the
    // instance. Frame 2 is left at clock frames 3 and 6, hence two jumps in seven frames.
    KPXMovieClipInstance* instance = start({clipOf("walk", 3, {{2, 3, {}}})});
    for (int f = 1; f <= 7; ++f)
        at(f);
    std::vector<std::string> entries = log.take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "3 EVENT_ROUND 0"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0 GOTO_PLAY 0"), 2) << "fired after the jump";
    EXPECT_TRUE(alive(instance));
    EXPECT_EQ(instance->getRound(), 0);
}

TEST_F(KPXMovieClipInstanceTest, JumpBeyondTheLastFrameIsHeldAtTheLastFrame) {
    // The 99 becomes 2, the last frame of the clip, and the log shows that frame because listeners
    // hear of the event after the jump.
    KPXMovieClipInstance* instance = start({clipOf("walk", 3, {{0, 4, {}}})});
    at(5);
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "2 GOTO_STOP 0"));
    EXPECT_EQ(instance->getCurrentFrame(), 2);
    at(9);
    EXPECT_TRUE(log.take().empty()) << "stopped";
}

TEST_F(KPXMovieClipInstanceTest, ListenerReturningFalseStopsTheFiringButThePassCounts) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 3)});
    // Registered after log, so it comes second in the firing and is not reached once log returns
    // false.
    later.listen(instance, {"EVENT_ROUND"});
    log.keepGoing = false;
    for (int f = 1; f <= 3; ++f)
        at(f);
    EXPECT_TRUE(later.entries.empty());
    EXPECT_FALSE(alive(instance)) << "repeat 0: the counted pass ends it";
}

TEST_F(KPXMovieClipInstanceTest, RemoveSelfFromAListenerEndsAfterTheUpdate) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 6, {{2, 0, {}}})}, -1);
    // Called in the middle of one update's stepping, with frames 2 and 3 still to be left.
    log.onFire = [](KPXMovieClipInstance* self, const std::string& name) {
        if (name == "ENTER_FRAME" && self->getCurrentFrame() == 1)
            self->removeSelf();
    };
    at(4);
    // The stepping goes on to the target frame; the stage then drops the instance in the same update.
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "1 ENTER_FRAME 0", "1 INSTANCE_REMOVE 0",
                                        "2 ENTER_FRAME 0", "2 hit 0", "3 ENTER_FRAME 0"));
    EXPECT_FALSE(alive(instance));
    EXPECT_EQ(stage->gatherQuads(), 0) << "not drawn in that frame";
}

TEST_F(KPXMovieClipInstanceTest, GotoAndStopInsideTheRoundStopsOnThatFrame) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 3, {{1, 0, {}}})}, -1);
    // At the round the current frame reads 3, one past the last. The jump takes the place of the
    // wrap to frame 0, yet the pass has already been counted.
    log.onFire = [](KPXMovieClipInstance* self, const std::string& name) {
        if (name == "EVENT_ROUND")
            self->gotoAndStop(1);
    };
    for (int f = 1; f <= 3; ++f)
        at(f);
    // The step after the round still enters the stopped frame and fires its events.
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "1 ENTER_FRAME 0", "1 hit 0", "2 ENTER_FRAME 0",
                                        "3 EVENT_ROUND 0", "1 ENTER_FRAME 0", "1 hit 0"));
    // Five more clock frames pass without an event, as the instance stands still.
    at(8);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(instance->getCurrentFrame(), 1);
    EXPECT_EQ(instance->getRound(), 1);
}

TEST_F(KPXMovieClipInstanceTest, ClockJumpStepsThroughEverySkippedFrameAndCountsOneWrap) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 4, {{1, 0, {}}, {3, 0, {}}})}, -1);
    at(2);
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "1 ENTER_FRAME 0", "1 hit 0"));
    at(9);  // two wraps of the clock, to frame 1: one round counted
    // The stepping leaves 2 and 3, wraps, leaves 0 and halts at 9 mod 4 = 1. The second wrap, at
    // clock frame 8, adds neither a round nor another set of frame events.
    EXPECT_THAT(log.take(), ElementsAre("2 ENTER_FRAME 0", "3 ENTER_FRAME 0", "3 hit 0", "4 EVENT_ROUND 0",
                                        "0 ENTER_FRAME 0"));
    EXPECT_EQ(instance->getCurrentFrame(), 1);
    EXPECT_EQ(instance->getRound(), 1);
}

TEST_F(KPXMovieClipInstanceTest, NegativeJumpFromAListenerWaitsBeforeFrameZero) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 4, {{0, 0, {}}})}, -1);
    bool jumped = false;
    log.onFire = [&](KPXMovieClipInstance* self, const std::string& name) {
        // The frame is tested before the exchange, so the flag is set only when the jump is really
        // taken, and it is taken once.
        if (name == "ENTER_FRAME" && self->getCurrentFrame() == 1 && !std::exchange(jumped, true))
            self->gotoAndPlay(-2);
    };
    at(3);
    // No events are read for the negative frame; the stepping ends there.
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "0 hit 0", "1 ENTER_FRAME 0"));
    EXPECT_EQ(instance->getCurrentFrame(), -2);
    EXPECT_EQ(stage->gatherQuads(), 0) << "not drawn before frame 0";
    at(4);
    EXPECT_TRUE(log.take().empty());
    // Frame -2 began at clock frame 3, so frame 0 is reached at 5 and frame 1 at 6; leaving frame
    // 0 fires its events again.
    at(6);  // the clock has reached frame 1 again
    EXPECT_THAT(log.take(), ElementsAre("0 ENTER_FRAME 0", "0 hit 0"));
    EXPECT_EQ(instance->getCurrentFrame(), 1);
}

TEST_F(KPXMovieClipInstanceTest, AccelerateAndDelayMoveTheClock) {
    KPXMovieClipInstance* fast = start({clipOf("walk", 8)}, -1);
    fast->setAccelerate(2.0f);
    at(2);
    EXPECT_EQ(fast->getCurrentFrame(), 5) << "frame 2.5 of the clock at double speed";
    // The next update comes one clock frame later, an eighth of a second, so the delay is still
    // running then.
    fast->delay(3);
    at(3);
    EXPECT_LT(fast->getCurrentFrame(), 0) << "before frame 0 until the delay has passed";
    EXPECT_EQ(stage->gatherQuads(), 0);
}

TEST_F(KPXMovieClipInstanceTest, EventFreePlaybackTellsOnlyThePassEnd) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 3, {{1, 0, {}}})});
    instance->ignoreEvent();  // on to frame 1 at once
    at(1);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(instance->getCurrentFrame(), 2);
    at(2);
    // The round is logged at frame 2 instead of 3: without events the instance stays on its last
    // frame while the pass ends. Neither ENTER_FRAME nor "hit" was told on the way.
    EXPECT_THAT(log.take(), ElementsAre("2 EVENT_ROUND 0", "2 INSTANCE_REMOVE 0"));
}

TEST_F(KPXMovieClipInstanceTest, SameListenerRegistersOnceAndHoldsItsTarget) {
    KPXMovieClipInstance* instance = start({clipOf("walk", 3)}, -1);
    // A registration holds one reference to its target, so a change of this count shows whether
    // one was added or removed.
    unsigned before = log.getReferenceCount();
    log.listen(instance, {"ENTER_FRAME"});
    EXPECT_EQ(log.getReferenceCount(), before);
    at(1);
    // Leaving frame 0 logs one entry; a double registration would log two.
    EXPECT_EQ(log.take().size(), 1u);
    instance->removeEventListener("ENTER_FRAME", kpx_event_selector(movietest::EventLog::record), &log);
    EXPECT_EQ(log.getReferenceCount(), before - 1);
    instance->removeSelf();
    EXPECT_EQ(log.getReferenceCount(), 1u) << "clean-up released every target";
}

TEST_F(KPXMovieClipInstanceTest, VisibleQuadsFollowPositionScaleAndLayerLists) {
    ani::Clip clip;
    clip.name = "pair";
    // Unit squares at x 0, 2 and 4: scale 2 and position 100 move their left edges to 100, 104 and
    // 108.
    clip.frames = {{ani::Quad::rect(0, 0, 1, 1), ani::Quad::rect(2, 0, 1, 1), ani::Quad::rect(4, 0, 1, 1)}};
    KPXMovieClipInstance* instance = start({clip}, -1);
    instance->setPosition({100, 50});
    instance->setScaleX(2);
    instance->setScaleY(3);
    auto xs = [&] {
        KPXDataBuffer buffer;
        instance->copyCurrentQuad(buffer);
        std::vector<float> out;
        // The buffer holds whole quads back to back, so its size in bytes divided by the size of a
        // quad is their count.
        auto* quads = reinterpret_cast<const _kpxV3F_C4B2_T2F_Quad*>(buffer.getData());
        for (std::size_t i = 0; i < buffer.getDataSize() / sizeof(_kpxV3F_C4B2_T2F_Quad); ++i) {
            out.push_back(quads[i].v[0].x);
        }
        if (!out.empty()) {
            // Vertex 0 has local y 1, which scale 3 and position 50 turn into 53.
            EXPECT_FLOAT_EQ(quads[0].v[0].y, 50 + 3);
        }
        return out;
    };
    EXPECT_THAT(xs(), ElementsAre(100, 104, 108));
    instance->setHiddenLayers(1);
    EXPECT_THAT(xs(), ElementsAre(100, 108));
    // The quads keep their own order whatever the order of the arguments: 2, 1 still gives 104
    // before 108. Layer 1 is on both lists here and is shown.
    instance->setShowLayers(2, 1);
    EXPECT_THAT(xs(), ElementsAre(104, 108)) << "a shown list wins over the hidden one";
    // Called without layers, each setter empties its list, so all three quads return.
    instance->setShowLayers();
    instance->setHiddenLayers();
    EXPECT_THAT(xs(), ElementsAre(100, 104, 108));
}

TEST_F(KPXMovieClipInstanceTest, ReplacedImageShowsTheTargetClipsTextureRectangle) {
    auto single = [](const char* name, float u0, float u1) {
        ani::Clip clip;
        clip.name = name;
        clip.frames = {{ani::Quad::rect(0, 0, 1, 1, u0, 0, u1, 1)}};
        return clip;
    };
    ani::Clip walk;
    walk.name = "walk";
    // Quads are matched by texture rectangle. "src" shows the left half of the texture, as three
    // of these four quads do, and "dst" the right half.
    walk.frames = {{ani::Quad::rect(0, 0, 1, 1, 0, 0, 0.5f, 1), ani::Quad::rect(0, 0, 1, 1, 0, 0, 0.5f, 1)},
                   {ani::Quad::rect(0, 0, 1, 1, 0, 0, 0.5f, 1), ani::Quad::rect(0, 0, 1, 1, 0.5f, 0, 1, 1)}};
    KPXMovieClipInstance* instance =
        start({walk, single("src", 0, 0.5f), single("dst", 0.5f, 1), clipOf("long", 2)}, -1);
    auto firstUs = [&](int frame) {
        KPXDataBuffer buffer;
        instance->copyQuad(buffer, frame);
        auto* quads = reinterpret_cast<const _kpxV3F_C4B2_T2F_Quad*>(buffer.getData());
        std::vector<float> us;
        // Compact coordinates are sixteenths of 65535: compare in hundredths.
        for (std::size_t i = 0; i < buffer.getDataSize() / sizeof *quads; ++i) {
            us.push_back(std::round(quads[i].v[0].u * 100) / 100);
        }
        return us;
    };
    // The last argument picks a quad of each frame by its index, and -1 takes them all.
    instance->replaceMovieByName("src", "long", -1);
    EXPECT_THAT(firstUs(0), ElementsAre(0, 0)) << "a clip of two frames cannot stand in";
    instance->replaceMovieByName("src", "dst", 1);
    EXPECT_THAT(firstUs(0), ElementsAre(0, 0.5f)) << "only the second quad of each frame";
    // Frame 1 reads the same because its second quad showed the right half from the start.
    EXPECT_THAT(firstUs(1), ElementsAre(0, 0.5f));
    instance->replaceMovieByName("src", "dst", -1);
    EXPECT_THAT(firstUs(0), ElementsAre(0.5f, 0.5f));
    // With two frames, -1 stands for frame 1.
    EXPECT_THAT(firstUs(-1), ElementsAre(0.5f, 0.5f)) << "frames are taken modulo the frame count";
}

}  // namespace
