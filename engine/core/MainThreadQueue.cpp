/*
 * Collects work under a mutex and runs it on the thread that calls drain. Each entry carries a
 * mark saying whether it is a result, and marked entries can be held back while plain ones run.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::add(std::function<void()> work, bool result) {
    std::lock_guard lock(mutex_);
    work_.push_back({std::move(work), result});
}

void MainThreadQueue::post(std::function<void()> work) {
    add(std::move(work), false);
}

void MainThreadQueue::postResult(std::function<void()> work) {
    add(std::move(work), true);
}

void MainThreadQueue::drain() {
    std::vector<Work> running;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list lets the work run without the lock, so it can post more, which
        // lands in work_ for the next drain.
        running.swap(work_);
    }
    // Once one result waits, every later result of this pass waits behind it, even when a piece of
    // work of the pass ends the hold: results keep their order.
    std::vector<Work> waiting;
    for (auto& work : running) {
        // The hold is read anew for each result, so work that pauses also stops the results behind
        // it. With R1, P, R2 held and P ending the hold, P runs and both results wait.
        if (work.result && (!waiting.empty() || isHoldingResults())) {
            waiting.push_back(std::move(work));
        } else {
            work.run();
        }
    }
    if (!waiting.empty()) {
        std::lock_guard lock(mutex_);
        // Waiting results go ahead of what was posted meanwhile: R1, R2 and a new N become R1, R2,
        // N.
        waiting.insert(waiting.end(), std::make_move_iterator(work_.begin()),
                       std::make_move_iterator(work_.end()));
        work_.swap(waiting);
    }
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

void MainThreadQueue::discard() {
    // Declared outside the lock, so the dropped work is destroyed after unlocking and its
    // destructors may use the queue.
    std::vector<Work> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(work_);
    }
}

void MainThreadQueue::setHoldingResults(bool hold) {
    std::lock_guard lock(mutex_);
    holding_ = hold;
}

bool MainThreadQueue::isHoldingResults() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

}  // namespace engine
