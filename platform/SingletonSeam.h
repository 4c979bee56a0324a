#pragma once

#include <utility>

// Holder of a manager singleton: created on first use by getInstance(), deleted by Destory() (the
// game restart), and replaceable by a test double (replaceInstance, which takes ownership).
template <typename T>
class SingletonSeam {
public:
    static T* getInstance() {
        if (!instance_)
            instance_ = new T();
        return instance_;
    }
    static void Destory() { delete std::exchange(instance_, nullptr); }
    static bool exists() { return instance_ != nullptr; }
    static void replaceInstance(T* instance) { delete std::exchange(instance_, instance); }

    virtual ~SingletonSeam() = default;

private:
    static inline T* instance_ = nullptr;
};
