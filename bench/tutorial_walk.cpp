// A new player's first game walked by the tests' pilot, undrawn (no GL drawing): the first launch of a
// fresh device against the in-process loopback servers (a server picked, a new guest), then the
// tutorial's scripts up to the first visitor's order delivered, the demo's walk (TutorialWalk) without
// its screenshots. The game runs on its virtual clock without real-time pacing, each batch answered
// within its frame, so the wall time is the game's own work. Reported: the wall time per virtual
// minute of the walk (bound 6 s) and per step, the launch's wall time beside them. A walk that does not
// reach the order (it ran into the frame cap) is measured up to its last progress, a step or a script's
// end, and says so (delivered 0). FARM_BENCH_WALK_FRAMES sets the walk's frame cap (90000).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "app/demo/TutorialDemoOptions.h"
#include "app/demo/TutorialWalk.h"
#include "bench/BenchSupport.h"
#include "engine/core/Log.h"

namespace {

constexpr double kBoundSecondsPerVirtualMinute = 6;

void BM_TutorialWalkUndrawn(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    const int frameCap = bench::settingOr("FARM_BENCH_WALK_FRAMES", TutorialDemoOptions::kDefaultFrameCap);
    double launchMs = 0, walkSeconds = 0, virtualMinutes = 0, steps = 0, delivered = 0, frames = 0;
    int firstStep = 0, lastStep = 0;
    for (auto _ : state) {
        TutorialWalk walk;
        bool launched = false;
        launchMs = bench::timed([&] { launched = walk.launch(); });
        if (!launched) {
            state.SkipWithError("the first launch did not reach the game");
            break;
        }
        const double walkStart = walk.gameSeconds();
        const TutorialWalk::Outcome outcome = walk.walk(frameCap);
        if (outcome.steps.empty()) {
            state.SkipWithError("the walk met no step");
            break;
        }
        walkSeconds = outcome.lastProgressWallSeconds;
        virtualMinutes = (outcome.lastProgressGameSeconds - walkStart) / 60;
        steps = static_cast<double>(outcome.steps.size());
        delivered = outcome.delivered ? 1 : 0;
        frames = outcome.lastProgressFrame;
        firstStep = outcome.steps.front().id;
        lastStep = outcome.steps.back().id;
    }
    engine::setLogSink({});
    const double perMinute = virtualMinutes > 0 ? walkSeconds / virtualMinutes : 0;
    const double perStepMs = steps > 0 ? walkSeconds * 1000 / steps : 0;
    state.counters["launch_ms"] = launchMs;
    state.counters["walk_virtual_min"] = virtualMinutes;
    state.counters["walk_frames"] = frames;
    state.counters["steps"] = steps;
    state.counters["delivered"] = delivered;
    state.counters["s_per_virtual_min"] = perMinute;
    state.counters["bound_s_per_virtual_min"] = kBoundSecondsPerVirtualMinute;
    state.counters["ms_per_step"] = perStepMs;
    std::printf(
        "tutorial walk, steps %d to %d (%.0f), %s: %.1f virtual min in %.2f s of wall time, "
        "%.3f s per virtual minute (bound %.0f s), %.1f ms per step; launch %.0f ms\n",
        firstStep, lastStep, steps, delivered ? "the first visitor's order delivered" : "not delivered",
        virtualMinutes, walkSeconds, perMinute, kBoundSecondsPerVirtualMinute, perStepMs, launchMs);
}
BENCHMARK(BM_TutorialWalkUndrawn)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
