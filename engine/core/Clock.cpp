/*
 * Hands out the installed clock through an atomic pointer, falling back to a shared steady clock
 * when it is null.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {
SteadyClock steadyClock;
std::atomic<Clock*> installed{nullptr};
}  // namespace

Clock& Clock::current() {
    Clock* clock = installed.load(std::memory_order_acquire);
    return clock ? *clock : steadyClock;
}

void Clock::install(Clock* clock) {
    installed.store(clock, std::memory_order_release);
}

double SteadyClock::now() const {
    using namespace std::chrono;
    // Set once, on the first call, so readings count from about zero.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

}  // namespace engine
