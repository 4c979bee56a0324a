/*
 * Keeps per-target records of one optional update and any number of keyed timers, and runs them
 * from update(), updates before timers. The records sit in a map by target, while two flat lists
 * of the same shared entries give the running order. Adding or removing must therefore change both
 * the record and its list. Pausing is a flag on the record, which the entries reach through their
 * own pointer, so one change stops or restarts everything of that target.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/TimeEpsilon.h"

namespace engine {

// Shared state of one target. It points at its entries and they point back, so an entry has to be
// unlinked here before either side can be freed.
struct Scheduler::Target {
    bool paused = false;
    std::shared_ptr<Update> update;
    std::vector<std::shared_ptr<Timer>> timers;
};

struct Scheduler::Update {
    Ref* target = nullptr;
    int priority = 0;
    unsigned long long order = 0;
    SchedulerCallback callback;
    std::shared_ptr<Target> state;
    // Set on removal because update() walks a copy of the list, where the erased entry is still
    // present.
    bool removed = false;
};

struct Scheduler::Timer {
    Ref* target = nullptr;
    std::string key;
    SchedulerCallback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    // Calls made since the timer was scheduled or rescheduled.
    unsigned fired = 0;
    double elapsed = 0;
    std::shared_ptr<Target> state;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Entries and their target records point at each other: break the links.
    for (auto& [target, state] : targets_) {
        state->update.reset();
        state->timers.clear();
    }
}

// The paused argument counts just for a new record. A target paused earlier stays paused when
// something is scheduled with paused = false.
std::shared_ptr<Scheduler::Target> Scheduler::targetFor(Ref* target, bool paused) {
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_shared<Target>();
        slot->paused = paused;
    }
    return slot;
}

// A paused record is kept even with no entries, so a target can be paused first and scheduled
// later.
void Scheduler::dropTargetIfEmpty(const Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && !it->second->update && it->second->timers.empty() && !it->second->paused) {
        targets_.erase(it);
    }
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback) {
    // Removing the old update may drop the whole record, in which case the paused argument applies
    // afresh below.
    unscheduleUpdate(target);
    auto state = targetFor(target, paused);
    auto entry = std::make_shared<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->callback = std::move(callback);
    entry->state = state;
    state->update = entry;
    // The new entry has the highest order so far, so it lands behind its equals: with priorities
    // 0, 0, 5 a new 0 goes in at index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
    });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second->update)
        return;
    // Moved out so the record no longer counts as having an update when dropTargetIfEmpty looks at
    // it.
    std::shared_ptr<Update> entry = std::move(it->second->update);
    entry->removed = true;
    std::erase(updates_, entry);
    dropTargetIfEmpty(target);
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    auto state = targetFor(target, paused);
    for (const auto& timer : state->timers) {
        // Rewritten in place, keeping its position in the list. A timer rescheduled from its own
        // callback has fired back at 0, so the repeat check after that call doesn't remove it.
        if (timer->key == key) {
            timer->callback = std::move(callback);
            timer->interval = std::max(0.0f, interval);
            timer->delay = std::max(0.0f, delay);
            timer->repeat = repeat;
            timer->fired = 0;
            timer->elapsed = 0;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->state = state;
    state->timers.push_back(timer);
    timers_.push_back(std::move(timer));
}

// Unlinks from both lists. The flag makes a second call for the same timer do nothing.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    if (timer->removed)
        return;
    timer->removed = true;
    std::erase(timer->state->timers, timer);
    std::erase(timers_, timer);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    for (const auto& timer : it->second->timers) {
        if (timer->key == key) {
            // Passes a copy: the loop variable refers to an element of the vector that removeTimer
            // erases from. The break is needed for the same reason, as the iterators are no longer
            // valid.
            removeTimer(std::shared_ptr<Timer>(timer));
            break;
        }
    }
    dropTargetIfEmpty(target);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return false;
    return std::any_of(it->second->timers.begin(), it->second->timers.end(),
                       [&](const auto& timer) { return timer->key == key; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    removeTarget(target);
}

void Scheduler::removeTarget(const Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    // Keeps the record alive after it leaves the map, since its entries are still to be unlinked.
    // A pause set on the target is forgotten with it.
    std::shared_ptr<Target> state = it->second;
    targets_.erase(it);
    if (state->update) {
        state->update->removed = true;
        std::erase(updates_, state->update);
        state->update.reset();
    }
    // Walks a copy because removeTimer shrinks the original list.
    for (auto timers = state->timers; const auto& timer : timers)
        removeTimer(timer);
}

void Scheduler::unscheduleAll() {
    // Targets are collected first, since removeTarget erases from the map that would otherwise be
    // iterated. One with a system update is left out and keeps its record, pause included.
    std::vector<const Ref*> targets;
    for (const auto& [target, state] : targets_) {
        if (!state->update || state->update->priority != kPrioritySystem)
            targets.push_back(target);
    }
    for (const Ref* target : targets)
        removeTarget(target);
    // Timers of a target that also has a system update.
    for (auto timers = timers_; const auto& timer : timers)
        removeTimer(timer);
}

void Scheduler::pauseTarget(Ref* target) {
    // Creates a record for an unknown target, which is what remembers the pause until something is
    // scheduled.
    targetFor(target, true)->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    it->second->paused = false;
    // A record that existed just to hold the pause has no further use.
    dropTargetIfEmpty(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->paused;
}

void Scheduler::update(float dt) {
    // Snapshots: entries added while ticking wait for the next tick; removed ones are flagged.
    for (auto updates = updates_; const auto& entry : updates) {
        if (entry->removed || entry->state->paused)
            continue;
        // The callback may release the last other reference to its target, so one is held until
        // the call returns.
        RefPtr<Ref> hold(entry->target);
        SchedulerCallback callback = entry->callback;  // the callee may replace its own entry
        callback(dt);
    }
    for (auto timers = timers_; const auto& timer : timers) {
        if (timer->removed || timer->state->paused)
            continue;
        timer->elapsed += dt;
        // The delay stands in for the interval on the first call alone. With delay 2 and interval
        // 0.5 the calls fall due at 2, 2.5 and 3 seconds; with delay 0 the first comes at 0.5.
        const double due = timer->fired == 0 && timer->delay > 0 ? timer->delay : timer->interval;
        if (!reachedTime(timer->elapsed, due))
            continue;
        const auto passed = static_cast<float>(timer->elapsed);
        // Reset to zero, not reduced by the interval, so a long frame gives one call and no
        // catching up: interval 0.1 with dt 0.25 calls once and passes 0.25. Reset and count come
        // before the call so that a reschedule inside it isn't overwritten.
        timer->elapsed = 0;
        ++timer->fired;
        RefPtr<Ref> hold(timer->target);
        SchedulerCallback callback = timer->callback;
        callback(passed);
        // With repeat 2 the timer goes after its third call, when fired 3 exceeds 2. One
        // unscheduled by its own callback is already flagged and skipped.
        if (!timer->removed && timer->repeat != kRepeatForever && timer->fired > timer->repeat) {
            Ref* target = timer->target;
            removeTimer(timer);
            dropTargetIfEmpty(target);
        }
    }
}

}  // namespace engine
