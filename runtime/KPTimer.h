#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

// Callbacks after a number of ticks of a fixed interval on the engine scheduler, once or repeatedly.
class KPTimer : public engine::Ref {
public:
    static constexpr float kDefaultInterval = 1.0f;

    static KPTimer* create(float interval = kDefaultInterval);  // auto-released
    ~KPTimer() override;

    // Calls callback every `ticks` ticks, `repeats` times (0 or less: until removed).
    void timer(std::function<void()> callback, int ticks, int repeats, int id);
    // Ticks on the scheduler every interval from now on (nothing when already running).
    void start();
    // Drops every entry and the schedule.
    void stop();
    // Drops every entry; the schedule stays.
    void reset() { entries_.clear(); }
    void remove(int id);
    // One tick: due callbacks run after the pass, in entry order (they may add or remove entries).
    void update();

    bool isRunning() const { return running_; }
    float getInterval() const { return interval_; }
    std::size_t getEntryCount() const { return entries_.size(); }

private:
    struct Entry {
        int id;
        int interval;
        int ticksLeft;
        int repeatsLeft;
        std::function<void()> callback;
    };

    explicit KPTimer(float interval) : interval_(interval) {}

    std::vector<Entry> entries_;
    bool running_ = false;
    float interval_;
};

// The particle clock: seconds from the engine's clock seam.
float getCurrentTime();
