#pragma once

namespace engine {

// The monotonic time seam: everything that measures intervals on the main thread (the director's
// frame time, movie-clip wall clocks, tap timers, time-outs) reads "now" through Clock::current().
// The host runs on SteadyClock; tests install a VirtualClock and step it.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed start; never goes backwards.
    virtual double now() const = 0;

    // The installed clock (a process-wide SteadyClock unless a test installed another).
    static Clock& current();
    // Installs a clock (not owned); null restores the steady clock.
    static void install(Clock* clock);
    static double monotonicSeconds() { return current().now(); }
};

// Real time from the system's monotonic clock.
class SteadyClock final : public Clock {
public:
    double now() const override;
};

// Time that moves only when told: a test steps it exactly one frame interval per frame.
class VirtualClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

}  // namespace engine
