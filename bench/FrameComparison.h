#pragma once

// A frame of the game with a window or panel open against the same frame without it: both timed in
// turn every iteration, each after the frames that open or free it have run, and reported as medians,
// their ratio and the bound the goal sets.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"

namespace bench {

// The frames right after opening or closing build or free the view: only a settled frame counts.
constexpr int kSettleFrames = 2;

template <class Step, class Open, class Close>
void compareFrames(benchmark::State& state, Step step, Open open, Close close, double boundRatio) {
    std::vector<double> with, without;
    for (auto _ : state) {
        close();
        for (int i = 0; i < kSettleFrames; ++i)
            step();
        without.push_back(timed(step));
        open();
        for (int i = 0; i < kSettleFrames; ++i)
            step();
        with.push_back(timed(step));
    }
    close();
    step();  // what the close left to the frame's pool is drained
    const double base = median(without);
    state.counters["without_ms"] = base;
    state.counters["with_ms"] = median(with);
    state.counters["ratio"] = base > 0 ? median(with) / base : 0;
    state.counters["bound_ratio"] = boundRatio;
}

}  // namespace bench
