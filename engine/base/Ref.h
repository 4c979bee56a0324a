#pragma once

#include <cstddef>

namespace engine {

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
    Ref();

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
