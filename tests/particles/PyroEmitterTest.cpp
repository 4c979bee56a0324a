/*
 * Plays emitters end to end. A definition is turned into bytes by the writer, loaded through the
 * library's own reader interface, then driven by a Move and an Update for each time step, after
 * which the live count, the vertices or the calls recorded by the device are checked. The fixture
 * holds the device and the library, and keeps loaded files and played emitters in lists so that
 * they can be released before the library is destroyed. One stepping helper makes steps that
 * follow each other exactly; the other makes the overlapping steps of real frames and serves the
 * tests that run at several frame rates.
 */
#include "particles/PyroEmitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/ani/AniWriter.h"
#include "content/particles/ParticleWriter.h"
#include "particles/PyroParticles.h"
#include "tests/particles/RecordingDevice.h"

namespace {

using PyroParticles::EmitterDef;
using PyroParticles::IPyroFile;
using PyroParticles::IPyroParticleEmitter;

// Bytes read through the library's reader interface.
class BytesReader : public PyroParticles::IPyroFileIO {
public:
    explicit BytesReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // A request past the end is cut to what is left: with 10 bytes and the position at 8, asking
    // for 4 copies 2 and returns 2, and at the end it returns 0.
    int Read(void* out, int count) override {
        int n = std::min<int>(count, static_cast<int>(bytes_.size()) - at_);
        std::memcpy(out, bytes_.data() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    int Write(const void*, int) override { return 0; }
    // Origin 0 counts from the start, 1 from the current position and any other value from the
    // end. The position just past the last byte is allowed; a target outside the data returns -1
    // and leaves the position as it was.
    int Seek(int offset, int origin) override {
        int base = origin == 0 ? 0 : origin == 1 ? at_ : static_cast<int>(bytes_.size());
        if (base + offset < 0 || base + offset > static_cast<int>(bytes_.size()))
            return -1;
        at_ = base + offset;
        return 0;
    }
    int Tell() override { return at_; }

private:
    std::vector<std::uint8_t> bytes_;
    int at_ = 0;
};

// Equal least and greatest life make the moment of death predictable, while speed and direction
// still vary from particle to particle. Fields not set here, such as size and colour, keep the
// defaults of the definition.
EmitterDef burstOf(int count, float life = 1) {
    EmitterDef e;
    e.name = "burst";
    e.burst = count;
    e.lifeMin = e.lifeMax = life;
    e.speedMin = 10;
    e.speedMax = 50;
    e.spread = 360;
    return e;
}

class PyroEmitterTest : public testing::Test {
protected:
    // The version has to be the library's own, since creation gives null for another one and the
    // next line uses the pointer at once.
    PyroEmitterTest() : library(CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0)) {
        library->Init(&device, 0);
    }
    // Emitters go before their files and files before the library. The device is a member, so it
    // is still alive while this body runs. An emitter that a test releases itself must stay out of
    // the list, or it would be released twice.
    ~PyroEmitterTest() override {
        for (IPyroParticleEmitter* e : emitters)
            e->Release();
        for (IPyroFile* f : files)
            f->Release();
        library->Done();
        DestroyParticleLibrary(library);
    }
    // Gives null for a refused file, and only loaded files enter the list. The reader dies on
    // return, so the library has to take all it needs from it during the load.
    IPyroFile* load(const std::vector<EmitterDef>& defs) {
        BytesReader reader(ppf::writePyroFile(defs));
        IPyroFile* file = library->LoadPyroFile(&reader);
        if (file)
            files.push_back(file);
        return file;
    }
    // Loads a file of one emitter and hands out that emitter, or null if loading failed. EXPECT is
    // used because the fatal ASSERT works only in functions that return nothing.
    IPyroParticleEmitter* play(const EmitterDef& def) {
        IPyroFile* file = load({def});
        EXPECT_TRUE(file);
        IPyroParticleEmitter* e = file ? file->GetEmitter(0) : nullptr;
        if (e)
            emitters.push_back(e);
        return e;
    }
    // Steps the emitter from 0 to seconds at 0.02 s, at the origin.
    static void run(IPyroParticleEmitter* e, float seconds, float from = 0) {
        // The small margin keeps a sum that lands just below the end from adding a step: up to 0.1
        // s there are five steps, at 0, 0.02, 0.04, 0.06 and 0.08. The final 1 passed to Update
        // lets the emitter emit; 0 stops it.
        for (float t = from; t < seconds - 1e-6f; t += 0.02f) {
            e->Move(t, 0.02f);
            e->Update(t, 0.02f, 0, 0, 0, 1);
        }
    }

    // Steps the emitter as the particle node does at `fps` frames a second: each frame runs 0.02 s
    // steps from where the last frame's time ended, so the last step of a frame reaches past it and
    // the next frame's first step overlaps it.
    static void runLikeNode(IPyroParticleEmitter* e, int fps, double seconds, double& simulated) {
        const auto frames = static_cast<long long>(std::lround(seconds * fps));
        // The number of frames already run is recovered from the simulated time, so that a later
        // call carries on: at 30 frames a second, 0.9 s ran frames 1 to 27 and a further 0.2 s
        // runs 28 to 33.
        const long long first = std::lround(simulated * fps);
        for (long long frame = first + 1; frame <= first + frames; ++frame) {
            const double elapsed = static_cast<double>(frame) / fps;
            // At 30 frames a second the first frame ends at 0.0333 s and takes steps at 0 and
            // 0.02, reaching 0.04. At 120 each frame lasts 0.0083 s but still takes a whole step,
            // so the step lengths add up to 2.4 times the clock. An emitter that merely summed
            // them would run that much too fast.
            for (double t = simulated; t < elapsed; t += 0.02) {
                e->Move(static_cast<float>(t), 0.02f);
                e->Update(static_cast<float>(t), 0.02f, 0, 0, 0, 1);
            }
            simulated = elapsed;
        }
    }

    particletest::RecordingDevice device;
    PyroParticles::IPyroParticleLibrary* library;
    std::vector<IPyroFile*> files;
    std::vector<IPyroParticleEmitter*> emitters;
};

TEST_F(PyroEmitterTest, OnlyItsOwnVersionMakesALibrary) {
    EXPECT_EQ(CreateParticleLibrary(0x10100, 0), nullptr);
    EXPECT_EQ(library->GetMaxRenderQuads(), 16384);
}

// The second name is the beginning of the first, so a search by prefix would confuse the two. Both
// emitters are released on the spot and therefore not listed.
TEST_F(PyroEmitterTest, EmittersAreFoundByWholeNameAndIndex) {
    EmitterDef a = burstOf(1), b = burstOf(1);
    a.name = "glow-P:10,-20;D:0.5;";
    b.name = "glow";
    IPyroFile* file = load({a, b});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetNumEmitters(), 2);
    IPyroParticleEmitter* byName = file->FindEmitter("glow-P:10,-20;D:0.5;");
    ASSERT_TRUE(byName);
    EXPECT_STREQ(byName->GetName(), "glow-P:10,-20;D:0.5;");
    byName->Release();
    EXPECT_EQ(file->FindEmitter("glow-P:10"), nullptr) << "a part of a name is no name";
    IPyroParticleEmitter* second = file->GetEmitter(1);
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->GetName(), "glow");
    second->Release();
    EXPECT_EQ(file->GetEmitter(2), nullptr);
    EXPECT_EQ(file->GetEmitter(-1), nullptr);
}

TEST_F(PyroEmitterTest, RefusedFilesGiveNullWithAReason) {
    BytesReader empty({});
    EXPECT_EQ(library->LoadPyroFile(&empty), nullptr);
    EXPECT_STRNE(library->GetLastError(), "");
    EmitterDef e = burstOf(1);
    e.texture = PyroParticles::TextureKind::Png;
    // Three bytes without a PNG signature, so the failure comes from decoding the picture.
    e.png = {1, 2, 3};
    EXPECT_EQ(load({e}), nullptr) << "an undecodable picture";
    // Only 257 pixels in all, which shows that the limit is on the side and not on the area.
    e.png = ani::encodePng(257, 1, std::vector<std::uint8_t>(257 * 4, 255));
    EXPECT_EQ(load({e}), nullptr) << "a picture wider than 256";
}

// Both runs start at time 0 and their coordinates are compared exactly, which can hold only if
// Reset also restarts the random values behind speed and direction.
TEST_F(PyroEmitterTest, EveryRunAfterAResetIsTheSame) {
    IPyroParticleEmitter* e = play(burstOf(50));
    auto positions = [&] {
        run(e, 0.5f);
        const auto& v = static_cast<PyroParticles::PyroEmitter*>(e)->fillVertices(0, 50);
        std::vector<float> xs;
        for (const auto& vertex : v)
            xs.push_back(vertex.x + vertex.y);
        return xs;
    };
    std::vector<float> first = positions();
    e->Reset();
    EXPECT_FALSE(e->HasParticles());
    EXPECT_EQ(positions(), first);
}

TEST_F(PyroEmitterTest, EmissionIsFiniteAndParticlesDieAtTheirLife) {
    EmitterDef def = burstOf(10, 0.5f);
    def.rate = 100;
    def.duration = 0.2f;
    IPyroParticleEmitter* e = play(def);
    run(e, 0.1f);
    EXPECT_NEAR(e->GetNumParticles(), 20, 1) << "the burst and 0.1 s of the rate";
    run(e, 0.3f, 0.1f);
    EXPECT_EQ(e->GetNumParticles(), 30) << "the rate ends with the duration";
    run(e, 2.0f, 0.3f);
    EXPECT_FALSE(e->HasParticles());
    run(e, 4.0f, 2.0f);
    EXPECT_FALSE(e->HasParticles()) << "nothing more, ever";
}

// The burst alone fills the emitter, the rate then asks for about 1000 more in 0.1 s, and a life
// of 60 s frees no place, so the count must stand still at the cap.
TEST_F(PyroEmitterTest, LiveParticlesAreCappedAtOneDrawCall) {
    EmitterDef def = burstOf(16384, 60);
    def.rate = 10000;
    def.duration = 60;
    IPyroParticleEmitter* e = play(def);
    run(e, 0.1f);
    EXPECT_EQ(e->GetNumParticles(), 16384);
}

// The first step has emission on but a time before 0; the second is at time 0 with emission off.
// Either condition alone holds the burst back.
TEST_F(PyroEmitterTest, NothingIsLetOutWithoutEmitOrBeforeTheStart) {
    IPyroParticleEmitter* e = play(burstOf(5));
    e->Move(-1, 0.02f);
    e->Update(-1, 0.02f, 0, 0, 0, 1);
    EXPECT_FALSE(e->HasParticles());
    e->Move(0, 0.02f);
    e->Update(0, 0.02f, 0, 0, 0, 0);
    EXPECT_FALSE(e->HasParticles());
}

TEST_F(PyroEmitterTest, RenderDrawsThroughTheDeviceWithTheFilesBlendAndTexture) {
    EmitterDef def = burstOf(3);
    def.blend = PyroParticles::Blend::Additive;
    IPyroFile* file = load({def});
    ASSERT_EQ(file->CreateTextures(), 0);
    IPyroParticleEmitter* e = file->GetEmitter(0);
    emitters.push_back(e);
    e->Render();
    EXPECT_TRUE(device.calls.empty()) << "nothing to draw";
    run(e, 0.02f);
    e->Render();
    // Order matters here, and so does the absence of other calls. Creating textures and buffers is
    // not recorded, so the list starts with the drawing itself.
    EXPECT_THAT(device.calls, testing::ElementsAre("texture 0 set", "state 0 1", "blend 4 1", "quads 0 3"));
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(device.textures[0]->width, 16) << "the built-in dot";
    device.calls.clear();
    // Two of the three particles are asked for, and they are drawn from quad 0, so the chosen ones
    // sit at the front of the buffer.
    e->Render(2, PyroParticles::RENDER_NEWEST);
    EXPECT_EQ(device.calls.back(), "quads 0 2");
    // Vertices: position, colour, texture coordinates; a square around each particle.
    const auto* v = reinterpret_cast<const PyroParticles::PyroEmitter::Vertex*>(device.last->memory.data());
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 8);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_FLOAT_EQ(v[2].v, 1);
}

TEST_F(PyroEmitterTest, RefusedTexturesDrawPlainColour) {
    // Has to be set before CreateTextures, which is when the device is asked for them. Drawing
    // must then go on with no texture bound instead of being skipped.
    device.refuseTextures = true;
    IPyroFile* file = load({burstOf(1)});
    file->CreateTextures();
    IPyroParticleEmitter* e = file->GetEmitter(0);
    emitters.push_back(e);
    run(e, 0.02f);
    e->Render();
    EXPECT_EQ(device.calls.front(), "texture 0 none");
}

// The node's steps overlap from frame to frame; a particle still lives, moves and changes colour and
// size on the clock's pace at every frame rate.
class PyroEmitterFrameRateTest : public PyroEmitterTest, public testing::WithParamInterface<int> {};

// The first particle stands still, so only its age counts; at 120 frames a second, summed steps
// would make it 108 x 0.02 = 2.16 s old at 0.9 s. The second lives 5 s, so at 2.5 s its colour is
// half of 200 and 100 and its width half of 20. With no spread and a speed of 100 it is at 300
// after 3 s.
TEST_P(PyroEmitterFrameRateTest, ParticlesAgeAndMoveByTheClock) {
    const int fps = GetParam();
    EmitterDef def = burstOf(1, 1);
    def.speedMin = def.speedMax = 0;
    IPyroParticleEmitter* e = play(def);
    double simulated = 0;
    runLikeNode(e, fps, 0.9, simulated);
    EXPECT_EQ(e->GetNumParticles(), 1) << "a one-second particle at 0.9 s";
    runLikeNode(e, fps, 0.2, simulated);
    EXPECT_FALSE(e->HasParticles()) << "gone at 1.1 s";

    EmitterDef mover = burstOf(1, 5);
    mover.name = "mover";
    mover.speedMin = mover.speedMax = 100;
    mover.spread = 0;
    mover.sizeStart = 0;
    mover.sizeEnd = 20;
    mover.colourStart = {0, 0, 0, 255};
    mover.colourEnd = {200, 100, 0, 255};
    e = play(mover);
    // The new emitter has a clock of its own, which starts again from 0.
    simulated = 0;
    runLikeNode(e, fps, 2.5, simulated);
    const auto* v = static_cast<PyroParticles::PyroEmitter*>(e)->fillVertices(0, 1).data();
    EXPECT_NEAR(v[0].colour[0], 100, 4) << "half way at half life";
    EXPECT_NEAR(v[0].colour[1], 50, 2);
    EXPECT_NEAR(v[1].x - v[0].x, 10, 0.4) << "the size half way too";
    runLikeNode(e, fps, 0.5, simulated);
    v = static_cast<PyroParticles::PyroEmitter*>(e)->fillVertices(0, 1).data();
    EXPECT_NEAR((v[0].x + v[1].x) / 2, 300, 3) << "100 units a second for 3 s";
}

// After the first second as many die as are born, 100 x 1 = 100. If overlapping steps emitted
// twice, 120 frames a second would give about 240.
TEST_P(PyroEmitterFrameRateTest, SteadyCountIsRateTimesLife) {
    EmitterDef def = burstOf(0, 1);
    def.rate = 100;
    def.duration = 10;
    IPyroParticleEmitter* e = play(def);
    double simulated = 0;
    runLikeNode(e, GetParam(), 3, simulated);
    EXPECT_NEAR(e->GetNumParticles(), 100, 3);
}

// At 30 a frame takes two steps, at 60 and 120 one; they overrun the first frame by about 0.007,
// 0.003 and 0.012 s.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PyroEmitterFrameRateTest, testing::Values(30, 60, 120));

// Two a second means one every 0.5 s, yet the first is due at time 0 and not after half a second.
// The last comes out before 3 s and lives 1 s, so none is left at 4 s.
TEST_F(PyroEmitterTest, ALowRateLetsItsFirstParticleOutAtTheStart) {
    EmitterDef def = burstOf(0, 1);
    def.rate = 2;
    def.duration = 3;
    IPyroParticleEmitter* e = play(def);
    run(e, 0.02f);
    EXPECT_EQ(e->GetNumParticles(), 1);
    run(e, 4, 0.02f);
    EXPECT_FALSE(e->HasParticles());
}

// Ten a second with a life of 0.5 s keeps about 5 alive. During the second without emission ten
// more would have been due; they must be dropped, so that switching emission on again gives at
// most one and no sudden burst.
TEST_F(PyroEmitterTest, AnEndlessEmitterEmitsUntilEmissionIsTurnedOff) {
    EmitterDef def = burstOf(0, 0.5f);
    def.rate = 10;
    def.duration = PyroParticles::PyroFileLimits::kEndless;
    IPyroParticleEmitter* e = play(def);
    run(e, 100);
    EXPECT_NEAR(e->GetNumParticles(), 5, 1) << "still emitting after 100 s";
    float t = 100;
    for (; t < 101; t += 0.02f) {
        e->Move(t, 0.02f);
        e->Update(t, 0.02f, 0, 0, 0, 0);
    }
    EXPECT_FALSE(e->HasParticles()) << "what lived has died out";
    e->Move(t, 0.02f);
    e->Update(t, 0.02f, 0, 0, 0, 1);
    EXPECT_LE(e->GetNumParticles(), 1) << "nothing held back while not emitting comes out";
}

TEST_F(PyroEmitterTest, TexturesLargerThanTheLimitInEitherSideAreRefused) {
    struct Case {
        int width, height;
        bool loads;
    };
    for (const Case c : {Case{256, 256, true}, Case{257, 256, false}, Case{256, 257, false}}) {
        EmitterDef def = burstOf(1);
        def.texture = PyroParticles::TextureKind::Png;
        def.png =
            ani::encodePng(c.width, c.height,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(c.width * c.height * 4), 255));
        EXPECT_EQ(load({def}) != nullptr, c.loads) << c.width << " x " << c.height;
    }
}

}  // namespace
