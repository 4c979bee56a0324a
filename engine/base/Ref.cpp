#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace live_count {

constinit thread_local ThreadShare threadShare{};

namespace {

// The shares of the threads that run, and what the ended threads left.
class Shares {
public:
    void enter(ThreadShare* share) {
        std::lock_guard<std::mutex> lock(mutex_);
        shares_.push_back(share);
        share->entered = true;
    }
    // An ending thread's share joins the rest.
    void leave(ThreadShare* share) {
        std::lock_guard<std::mutex> lock(mutex_);
        rest_ += share->change.exchange(0, std::memory_order_relaxed);
        shares_.erase(std::remove(shares_.begin(), shares_.end(), share), shares_.end());
        share->entered = false;
        share->left = true;
    }
    void changeRest(long long delta) {
        std::lock_guard<std::mutex> lock(mutex_);
        rest_ += delta;
    }
    long long total() {
        std::lock_guard<std::mutex> lock(mutex_);
        long long sum = rest_;
        for (const ThreadShare* share : shares_)
            sum += share->change.load(std::memory_order_relaxed);
        return sum;
    }

private:
    std::mutex mutex_;
    std::vector<ThreadShare*> shares_;
    long long rest_ = 0;
};

Shares& shares() {
    static Shares* all = new Shares();  // outlives every thread's last object
    return *all;
}

// Hands the thread's share over when the thread ends.
struct ShareCleanup {
    ~ShareCleanup() {
        if (threadShare.entered)
            shares().leave(&threadShare);
    }
};
thread_local ShareCleanup cleanup;

}  // namespace

void changeSlowly(long long delta) {
    if (threadShare.left) {
        shares().changeRest(delta);  // static destructors at exit, other threads' cleanups
        return;
    }
    (void)&cleanup;  // the first use of the thread-local registers its destructor
    threadShare.change.store(delta, std::memory_order_relaxed);
    shares().enter(&threadShare);
}

}  // namespace live_count

Ref::~Ref() {
    live_count::change(-1);
}

std::size_t Ref::liveCount() {
    const long long total = live_count::shares().total();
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
