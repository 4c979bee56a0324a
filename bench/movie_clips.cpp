// Movie-clip stages at farm scale: 200 stages, 2,000 instances of a 30-frame clip of 20 quads, 300 of
// them moving every frame. Measures one frame (update + gather + upload + draw, offscreen) and the
// load of 200 stages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXStreamData.h"

namespace {

// Encodes one clip in memory and builds many stages from it, then times their frames with and
// without drawing, and separately times loading stages from files. The two frame benchmarks each
// build their own scene before the timed loop, so setup is not measured. Time comes from a virtual
// clock that the loop advances by one frame, and all stages are updated to that same moment. The
// load benchmark uses no scene, only a temporary folder.
constexpr int kStages = 200;
constexpr int kInstancesPerStage = 10;
constexpr int kMoving = 300;
constexpr int kFrames = 30;
constexpr int kQuads = 20;
constexpr double kFrameTime = 1.0 / 30;

std::vector<std::uint8_t> clipFile() {
    ani::Movie movie;
    movie.version = 2;
    movie.frameRate = 30;
    ani::Clip clip;
    clip.name = "wait1";
    for (int f = 0; f < kFrames; ++f) {
        std::vector<ani::Quad> quads;
        for (int q = 0; q < kQuads; ++q) {
            // Quads stand in 5 columns and 4 rows, 6 apart and 5 wide, and each frame shifts them
            // by 0.2 so that no two frames are equal. Quad 7 is in column 2, row 1: in frame 10
            // its x is 12 + 2 = 14 and its y is 6.
            quads.push_back(ani::Quad::rect(static_cast<float>(q % 5) * 6 + f * 0.2f,
                                            static_cast<float>(q / 5) * 6, 5, 5, 0, 0, 1, 1));
        }
        clip.frames.push_back(quads);
    }
    movie.clips = {clip};
    return ani::writeAni(movie);
}

struct Scene {
    engine::OffscreenContext context;
    engine::VirtualClock clock;
    engine::Texture2D* texture = nullptr;
    std::vector<engine::RefPtr<KPXMovieClipStage>> stages;
    // Plain pointers that hold no reference; they are used only while the stages live.
    std::vector<KPXMovieClipInstance*> moving;
    bool valid = false;

    Scene() {
        if (!context.create(960, 640))
            return;
        engine::Renderer::getInstance().getView().setDesignResolutionSize(960, 640,
                                                                          engine::ResolutionPolicy::ExactFit);
        engine::Clock::install(&clock);
        engine::Image white(8, 8);
        white.fillRect(0, 0, 8, 8, 255, 255, 255, 255);
        // Held by a reference of its own until the destructor, so draining the pool below does not
        // free it.
        texture = engine::retained(engine::Texture2D::createWithImage(white));
        std::vector<std::uint8_t> bytes = clipFile();
        for (int s = 0; s < kStages; ++s) {
            KPXStreamData stream(bytes.data(), bytes.size());
            stages.emplace_back(KPXMovieClipStage::createWithANIAndTexture(stream, texture, true, "bench"));
            for (int i = 0; i < kInstancesPerStage; ++i) {
                KPXMovieClipInstance* instance = stages.back()->createMovieClipInstanceByName("wait1");
                instance->setRepeat(-1);
                // The remainders keep positions below 900 and 600, inside the 960 by 640 target.
                // Stage 3, instance 2 gets x = 111 + 182 = 293 and y = 39.
                instance->setPosition(
                    {static_cast<float>((s * 37 + i * 91) % 900), static_cast<float>((s * 13) % 600)});
                // Instances 0 and 6 of a stage qualify, two per stage, so the first 150 stages
                // supply all 300 movers and the last 50 have none.
                if (static_cast<int>(moving.size()) < kMoving && i % 6 == 0)
                    moving.push_back(instance);
                // Spaces the creation times 1 ms apart; 2,000 instances span two seconds, twice
                // the length of the 30-frame clip.
                clock.advance(0.001);
            }
        }
        engine::AutoreleasePool::current().drain();
        valid = true;
    }
    // Stages go before the texture they draw with, and the renderer shuts down after both. The
    // context is the first member and so is destroyed last, after this body has run.
    ~Scene() {
        stages.clear();
        engine::releaseAndClear(texture);
        engine::AutoreleasePool::current().drain();
        engine::Clock::install(nullptr);
        engine::Renderer::getInstance().shutdownGL();
    }
};

void BM_StageFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.valid) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::Renderer& renderer = engine::Renderer::getInstance();
    int tick = 0;
    for (auto _ : state) {
        scene.clock.advance(kFrameTime);
        ++tick;
        for (std::size_t i = 0; i < scene.moving.size(); ++i) {
            engine::Point p = scene.moving[i]->getPosition();
            // The sign flips with every tick, so a mover steps 1 right and then 1 back: its
            // position changes each frame but never drifts. Neighbours in the list move in
            // opposite directions.
            scene.moving[i]->setPosition({p.x + ((tick + static_cast<int>(i)) % 2 ? 1.0f : -1.0f), p.y});
        }
        renderer.beginFrame({0, 0, 0, 1});
        double now = engine::Clock::current().now();
        for (auto& stage : scene.stages) {
            stage->updateInstances(now);
            stage->draw(&renderer, engine::AffineTransform::identity());
        }
        renderer.endFrame();
        // Waits until the GPU is done, so its work counts in the frame and not just the handing
        // over of commands.
        glFinish();
    }
    state.counters["draw_calls"] = renderer.getLastFrameDrawCalls();
    // Computed from the constants, 200 * 10 * 20 = 40,000, while the draw calls are read from the
    // last frame.
    state.counters["quads_per_frame"] = kStages * kInstancesPerStage * kQuads;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

// The same frame without GL: clock stepping, events and the gathering of the placed quads.
void BM_StageUpdateAndGather(benchmark::State& state) {
    Scene scene;
    if (!scene.valid) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    int tick = 0;
    for (auto _ : state) {
        scene.clock.advance(kFrameTime);
        ++tick;
        for (std::size_t i = 0; i < scene.moving.size(); ++i) {
            engine::Point p = scene.moving[i]->getPosition();
            scene.moving[i]->setPosition({p.x + ((tick + static_cast<int>(i)) % 2 ? 1.0f : -1.0f), p.y});
        }
        double now = engine::Clock::current().now();
        int quads = 0;
        for (auto& stage : scene.stages) {
            stage->updateInstances(now);
            quads += stage->gatherQuads();
        }
        benchmark::DoNotOptimize(quads);
    }
}
BENCHMARK(BM_StageUpdateAndGather)->Unit(benchmark::kMillisecond);

void BM_Load200Stages(benchmark::State& state) {
    // The process id keeps runs at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_ani_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string ani = (dir / "clip.ani").string(), png = (dir / "clip.png").string();
    ani::writeFile(ani, clipFile());
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 255);
    ani::writeFile(png, ani::encodePng(64, 64, rgba));
    for (auto _ : state) {
        std::vector<engine::RefPtr<KPXMovieClipStage>> stages;
        for (int s = 0; s < kStages; ++s) {
            stages.emplace_back(KPXMovieClipStage::createWithANIFileAndTextureFile(ani, png.c_str()));
        }
        benchmark::DoNotOptimize(stages.back().get());
        // Freeing the stages is part of the measured time, and it keeps them from piling up over
        // the iterations. The texture cache is emptied only after the loop.
        stages.clear();
        engine::AutoreleasePool::current().drain();
    }
    engine::TextureCache::getInstance().removeAllTextures();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load200Stages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
