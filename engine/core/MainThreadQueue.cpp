#include "engine/core/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(mutex_);
        running.swap(work_);
    }
    for (auto& work : running)
        work();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace engine
