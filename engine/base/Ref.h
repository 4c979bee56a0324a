#pragma once

#include <atomic>
#include <cstddef>

namespace engine {

// The count of live engine objects, kept per thread so that making or deleting an object (by the
// hundred thousand in a decode) writes nothing another thread writes and costs a few instructions:
// each thread counts on a share of its own, which only it writes, and Ref::liveCount() adds the shares
// of every thread up. An object deleted on another thread lowers that thread's share; the sum stays right.
namespace live_count {

struct ThreadShare {
    std::atomic<long long> change;  // objects the thread made minus those it deleted
    bool entered;                   // the share is among those liveCount() adds up
    bool left;                      // the thread has ended: later changes go to the shared rest
};
extern constinit thread_local ThreadShare threadShare;

// A change of a thread whose share is not entered: its first object, or one after its end.
void changeSlowly(long long delta);

inline void change(long long delta) {
    ThreadShare& share = threadShare;
    if (share.entered) {
        // The thread is its share's only writer: no read-modify-write needed.
        share.change.store(share.change.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        return;
    }
    changeSlowly(delta);
}

}  // namespace live_count

// Base of every engine object: an intrusive reference count. A new object holds one reference
// (its creator's); release() deletes it when the count reaches zero; autorelease() hands that
// reference to the current autorelease pool, which releases it when the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Engine objects alive in the process (made and not yet deleted), on every thread: exact while no
    // other thread is making or deleting objects, as between two frames once the workers are quiet.
    static std::size_t liveCount();

protected:
    Ref() { live_count::change(1); }

private:
    unsigned referenceCount_ = 1;
};

// Retains the object (if any) and returns it; handy in member initialisers.
template <typename T>
T* retained(T* object) {
    if (object)
        object->retain();
    return object;
}

// Releases *slot (if any) and sets it to null.
template <typename T>
void releaseAndClear(T*& slot) {
    if (slot) {
        T* old = slot;
        slot = nullptr;
        old->release();
    }
}

// Replaces *slot with object, retaining the new one before releasing the old one.
template <typename T>
void assignRetained(T*& slot, T* object) {
    if (object)
        object->retain();
    T* old = slot;
    slot = object;
    if (old)
        old->release();
}

}  // namespace engine
