#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>
#include <mutex>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {

// The live count is kept per thread, so that making or deleting an object (by the ten thousand in a
// decode) writes nothing another thread writes: each thread counts on a slot of its own, the only
// writer of it, and liveCount() adds the slots up. An object deleted on another thread than the one
// that made it lowers that thread's slot; the sum stays right.
struct CountSlot {
    std::atomic<long long> count{0};
    CountSlot* next = nullptr;
    bool inUse = false;
};

class LiveCounts {
public:
    // A slot for a new thread: one an ended thread left, or a new one.
    CountSlot* claim() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (CountSlot* slot = slots_; slot; slot = slot->next) {
            if (!slot->inUse) {
                slot->inUse = true;
                return slot;
            }
        }
        auto* slot = new CountSlot();
        slot->inUse = true;
        slot->next = slots_;
        slots_ = slot;
        return slot;
    }
    // An ending thread's slot: its count joins the retired total and the slot is free again.
    void retire(CountSlot* slot) {
        std::lock_guard<std::mutex> lock(mutex_);
        retired_ += slot->count.exchange(0, std::memory_order_relaxed);
        slot->inUse = false;
    }
    // A change made by a thread whose slot is gone (static destructors at exit).
    void changeRetired(long long delta) {
        std::lock_guard<std::mutex> lock(mutex_);
        retired_ += delta;
    }
    long long total() {
        std::lock_guard<std::mutex> lock(mutex_);
        long long sum = retired_;
        for (CountSlot* slot = slots_; slot; slot = slot->next)
            sum += slot->count.load(std::memory_order_relaxed);
        return sum;
    }

private:
    std::mutex mutex_;
    CountSlot* slots_ = nullptr;
    long long retired_ = 0;
};

LiveCounts& liveCounts() {
    static LiveCounts* counts = new LiveCounts();  // outlives every thread's last object
    return *counts;
}

// Plain data, so that it needs no construction and stays usable after the thread's cleanup ran.
struct ThreadCount {
    CountSlot* slot;
    bool cleanedUp;
};
thread_local ThreadCount threadCount{};

struct ThreadCountCleanup {
    ~ThreadCountCleanup() {
        if (threadCount.slot)
            liveCounts().retire(threadCount.slot);
        threadCount.slot = nullptr;
        threadCount.cleanedUp = true;
    }
};
thread_local ThreadCountCleanup countCleanup;

// The thread's first change, or one after its cleanup: kept apart so that the common case stays short.
[[gnu::noinline]] void countSlowly(long long delta) {
    if (threadCount.cleanedUp) {
        liveCounts().changeRetired(delta);
        return;
    }
    (void)&countCleanup;  // the first use of the thread-local registers its destructor
    threadCount.slot = liveCounts().claim();
    threadCount.slot->count.store(delta, std::memory_order_relaxed);
}

inline void count(long long delta) {
    if (CountSlot* slot = threadCount.slot) {
        // This thread is the slot's only writer: no read-modify-write needed.
        slot->count.store(slot->count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        return;
    }
    countSlowly(delta);
}

}  // namespace

Ref::Ref() {
    count(1);
}

Ref::~Ref() {
    count(-1);
}

std::size_t Ref::liveCount() {
    const long long total = liveCounts().total();
    return total > 0 ? static_cast<std::size_t>(total) : 0;
}

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace engine
