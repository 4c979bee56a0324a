#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

using SchedulerCallback = std::function<void(float dt)>;

// Runs per-frame updates and timed callbacks on the director's clock. A target (any engine object,
// or null for global work) keys its callbacks; it is not retained while scheduled (Node cleanup
// unschedules it) but is held for the length of each call. Callbacks may schedule and unschedule
// anything, themselves included: additions run from the next tick, removals take effect at once.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Priority of the action manager's update: before every other update.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update per target, every tick; lower priorities run first, equal ones in scheduling order.
    // Scheduling again replaces the callback and priority.
    void scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(Ref* target);

    // A timer: first call after `delay` (or after `interval` when the delay is 0), then every
    // `interval` seconds (0 = every tick), 1 + repeat calls in all (kRepeatForever = no end). The
    // callback gets the seconds since its previous call. The same key and target again updates the
    // timer's interval, repeat and delay and restarts its count.
    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    // One call after `delay` seconds.
    void scheduleOnce(SchedulerCallback callback, Ref* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0, 0, delay, false, key);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Removes the update and every timer of the target.
    void unscheduleAllForTarget(Ref* target);
    // Removes everything but the system updates (the action manager's).
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Advances every update and timer by dt seconds (called once per frame by the director).
    void update(float dt);

private:
    struct Update;
    struct Timer;
    struct Target;
    std::shared_ptr<Target> targetFor(Ref* target, bool paused);
    void dropTargetIfEmpty(const Ref* target);
    void removeTimer(const std::shared_ptr<Timer>& timer);
    void removeTarget(const Ref* target);

    // Updates ordered by priority then scheduling order; entries removed while ticking are flagged.
    std::vector<std::shared_ptr<Update>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::unordered_map<const Ref*, std::shared_ptr<Target>> targets_;
    unsigned long long nextOrder_ = 0;
};

}  // namespace engine
