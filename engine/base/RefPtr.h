#pragma once

#include <utility>

namespace engine {

// Owning handle to an engine object: retains on copy, releases on destruction. Dispatch loops hold
// what they call in one so that a callee that drops the last outside reference does not free it.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() {
        if (object_)
            object_->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
