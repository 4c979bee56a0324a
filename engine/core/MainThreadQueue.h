#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from worker threads to the main thread: post() and postResult() may be called from any
// thread; the director runs everything posted, in order, once per frame (drain()). Work posted while
// draining runs in the next frame.
//
// A network client's result for the game (an HTTP response, a WebSocket event) goes in with
// postResult: while results are held (the director is paused under a platform dialog) they wait,
// in the order they arrived, and are delivered after the hold ends, before the results posted
// later. Plain posted work, such as the dialog's own answer, runs even while results are held.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> work);
    void postResult(std::function<void()> work);
    void drain();
    std::size_t pending() const;
    // Drops what was never run: at exit, work that holds network sessions must go before the
    // network thread's context does.
    void discard();

    // The director holds results while it is paused.
    void setHoldingResults(bool hold);
    bool isHoldingResults() const;

private:
    struct Work {
        std::function<void()> run;
        bool result = false;
    };
    void add(std::function<void()> work, bool result);

    mutable std::mutex mutex_;
    std::vector<Work> work_;
    bool holding_ = false;
};

}  // namespace engine
