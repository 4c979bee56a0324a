/*
 * Counts scheduler ticks down for each entry and runs the callbacks that fall due. Entries can be
 * added before or after start, but they count only while update is called. Stopping clears them,
 * so a restarted timer begins empty.
 */
#include "runtime/KPTimer.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {
constexpr const char* kScheduleKey = "KPTimer::update";
}

KPTimer* KPTimer::create(float interval) {
    auto* timer = new KPTimer(interval);
    timer->autorelease();
    return timer;
}

KPTimer::~KPTimer() {
    // The scheduled lambda holds a bare pointer to this timer, so the schedule must go before the
    // object does.
    stop();
}

void KPTimer::timer(std::function<void()> callback, int ticks, int repeats, int id) {
    entries_.push_back({id, ticks, ticks, repeats, std::move(callback)});
}

void KPTimer::start() {
    if (running_)
        return;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { update(); }, this, interval_,
                                                              false, kScheduleKey);
    running_ = true;
}

void KPTimer::stop() {
    entries_.clear();
    if (running_) {
        // The director may already be gone at process end.
        if (engine::Director* director = engine::Director::peekInstance())
            director->getScheduler()->unschedule(kScheduleKey, this);
    }
    running_ = false;
}

void KPTimer::remove(int id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void KPTimer::update() {
    if (entries_.empty())
        return;
    std::vector<std::function<void()>> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With ticks 3 and repeats 2, the callback is due on ticks 3 and 6, then the entry is
        // erased. Ticks of 0 or less make it due on every tick.
        if (--it->ticksLeft > 0) {
            ++it;
            continue;
        }
        due.push_back(it->callback);
        if (it->repeatsLeft == 1) {
            it = entries_.erase(it);
        } else {
            if (it->repeatsLeft > 0)
                --it->repeatsLeft;
            it->ticksLeft = it->interval;
            ++it;
        }
    }
    // A callback may release the last outside reference, so this one keeps the timer alive through
    // the loop. Callbacks already collected still run even if an earlier one removes their
    // entries.
    engine::RefPtr<KPTimer> keep(this);
    for (auto& callback : due)
        callback();
}

float getCurrentTime() {
    return static_cast<float>(engine::Clock::current().now());
}
