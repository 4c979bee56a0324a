// Particle effects at their largest: 10,000 live particles in 20 emitters (500 each). Measures one
// frame of the simulation's CPU work (advance, update and vertex fill) and one frame of a particle
// node drawn offscreen (the same work plus GL), with its draw calls.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "content/particles/HeadlessDevice.h"
#include "content/particles/ParticleWriter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "particles/PyroParticles.h"
#include "runtime/PPMemPyroFileIO.h"
#include "runtime/PPNode.h"

namespace {

// Builds one effect file in memory and runs it in two ways: straight through the particle library
// on a headless device, and as a scene node drawn into an offscreen GL context. Both warm the
// effect up for one second before timing, so the particle count has levelled off, and both restart
// it untimed before its emission runs out. The live particle counters are read once, after the
// last frame.
constexpr int kEmitters = 20;
constexpr float kRate = 1000;
// Steps of 0.02 s at 30 frames a second simulate 0.04 s a frame: a life of 0.6 s keeps 500 alive.
constexpr float kLife = 0.6f;
constexpr float kStep = 0.02f;
constexpr double kFrameTime = 1.0 / 30;
constexpr double kWarmUp = 1.0;
// Restarting at 50 s leaves 10 s of emission unused, so a timed frame does not meet a dying
// effect.
constexpr double kRestartAfter = 50;  // emission lasts 60 s

std::vector<std::uint8_t> effectFile() {
    std::vector<PyroParticles::EmitterDef> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        PyroParticles::EmitterDef e;
        // The second part of the name grows by 40 an emitter, so emitter 3 is called
        // "e3-P:120,0;".
        e.name = "e" + std::to_string(i) + "-P:" + std::to_string(40 * i) + ",0;";
        e.rate = kRate;
        e.duration = 60;
        // With equal bounds the particles share one lifetime, which keeps the live count steady
        // from frame to frame.
        e.lifeMin = e.lifeMax = kLife;
        e.speedMin = 20;
        e.speedMax = 80;
        e.spread = 360;
        e.gravityY = 30;
        e.sizeStart = 6;
        e.sizeEnd = 2;
        // Even emitters blend normally and odd ones additively, so neighbours differ and cannot be
        // drawn under one blend state.
        e.blend = i % 2 ? PyroParticles::Blend::Additive : PyroParticles::Blend::Normal;
        emitters.push_back(e);
    }
    return ppf::writePyroFile(emitters);
}

void BM_ParticleFrameCpu(benchmark::State& state) {
    // The library is given the device's address, so the device is declared first and outlives it.
    ppf::HeadlessDevice device;
    PyroParticles::IPyroParticleLibrary* library = CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0);
    library->Init(&device, 0);
    std::vector<std::uint8_t> bytes = effectFile();
    // The reader is given a pointer into bytes, which therefore stays unchanged until the function
    // ends.
    PPLib::PPMemPyroFileIO reader(bytes.data(), static_cast<int>(bytes.size()));
    PyroParticles::IPyroFile* file = library->LoadPyroFile(&reader);
    file->CreateTextures();
    std::vector<PyroParticles::IPyroParticleEmitter*> emitters;
    for (int i = 0; i < kEmitters; ++i)
        emitters.push_back(file->GetEmitter(i));
    // As the node does: fixed steps from the simulated time up to the frame's time.
    double simulated = 0, elapsed = 0;
    auto frame = [&] {
        elapsed += kFrameTime;
        for (auto* e : emitters) {
            // A frame of 0.0333 s takes two steps of 0.02 s: the first frame steps at t = 0 and
            // 0.02, and stops as 0.04 is past its end. The next one starts from 0.0333, not from
            // 0.04.
            for (double t = simulated; t < elapsed; t += kStep) {
                e->Move(static_cast<float>(t), kStep);
                e->Update(static_cast<float>(t), kStep, 0, 0, 0, 1);
            }
            e->Render();
        }
        // Moved on after the loop over the emitters, so that they step through the same times
        // within a frame.
        simulated = elapsed;
    };
    auto warmUp = [&] {
        for (auto* e : emitters)
            e->Reset();
        simulated = elapsed = 0;
        // One second is longer than the 0.6 s life, so by the end the first particles have died
        // and births balance deaths.
        while (elapsed < kWarmUp)
            frame();
    };
    warmUp();
    long long live = 0;
    for (auto _ : state) {
        if (elapsed > kRestartAfter) {
            // The warm-up runs about 30 frames, which would distort the mean if they were timed.
            state.PauseTiming();
            warmUp();
            state.ResumeTiming();
        }
        frame();
    }
    for (auto* e : emitters) {
        // The count is taken before the release, after which the emitter must not be touched.
        live += e->GetNumParticles();
        e->Release();
    }
    state.counters["live_particles"] = static_cast<double>(live);
    // Teardown runs against the order of creation: emitters, textures, file, then the library.
    file->DestroyTextures();
    file->Release();
    library->Done();
    DestroyParticleLibrary(library);
}
BENCHMARK(BM_ParticleFrameCpu)->Unit(benchmark::kMillisecond);

void BM_ParticleNodeDrawOffscreen(benchmark::State& state) {
    engine::OffscreenContext context;
    if (!context.create(960, 640)) {
        state.SkipWithError("no offscreen GL context");
        // Leaving here is possible without clean-up, as the clock is not installed yet.
        return;
    }
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.getView().setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ExactFit);
    engine::VirtualClock clock;
    engine::Clock::install(&clock);
    std::vector<std::uint8_t> bytes = effectFile();
    {
        // The inner scope ends the node's life before the pool is drained, the clock removed and
        // the renderer shut down, while the GL context still exists.
        engine::RefPtr<PPLib::PPNode> node = PPLib::PPNode::createWithPPFileData(
            bytes.data(), static_cast<int>(bytes.size()), "bench-particles", nullptr, false);
        node->setPosition(100, 400);
        auto restart = [&] {
            node->start();
            // The warm-up visits the node outside beginFrame and endFrame, since it needs the
            // simulation to move on and not a finished picture.
            for (double t = 0; t < kWarmUp; t += kFrameTime) {
                clock.advance(kFrameTime);
                node->visit(&renderer, engine::AffineTransform::identity());
            }
        };
        restart();
        // The moment the node was started: restart has just moved the clock on by about kWarmUp. A
        // later restart notes the time before its warm-up, so both measure the age of the
        // emission.
        double started = clock.now() - kWarmUp;
        for (auto _ : state) {
            if (clock.now() - started > kRestartAfter) {
                state.PauseTiming();
                started = clock.now();
                restart();
                state.ResumeTiming();
            }
            clock.advance(kFrameTime);
            renderer.beginFrame({0, 0, 0, 1});
            node->visit(&renderer, engine::AffineTransform::identity());
            renderer.endFrame();
            // Waits for the GPU, so the time covers the drawing and not just the queuing of
            // commands.
            glFinish();
        }
        long long live = 0;
        for (auto* e : node->getEmitters())
            live += e->GetNumParticles();
        state.counters["live_particles"] = static_cast<double>(live);
        state.counters["draw_calls"] = renderer.getLastFrameDrawCalls();
    }
    engine::AutoreleasePool::current().drain();
    // The clock is a local variable, so the engine must let go of its address before the function
    // returns.
    engine::Clock::install(nullptr);
    renderer.shutdownGL();
}
BENCHMARK(BM_ParticleNodeDrawOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
