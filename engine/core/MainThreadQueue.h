#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from worker threads to the main thread: post() may be called from any thread; the
// director runs everything posted, in order, once per frame (drain()). Work posted while draining
// runs in the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> work);
    void drain();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

}  // namespace engine
