#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one reference to each auto-released object until drain(), which the director calls once
// per frame (tests call it directly). Objects auto-released while draining wait for the next drain.
// The pool belongs to the main thread; another thread that makes engine objects (a loopback server
// answering on its own thread) works inside a LocalScope of its own.
class AutoreleasePool {
public:
    // The calling thread's innermost LocalScope pool, or else the main thread's pool.
    static AutoreleasePool& current();

    // A pool for the calling thread while the scope lives: what the thread auto-releases meanwhile
    // goes there and is released when the scope ends; the main thread's pool is neither filled nor
    // drained from this thread.
    class LocalScope {
    public:
        LocalScope();
        ~LocalScope();
        LocalScope(const LocalScope&) = delete;
        LocalScope& operator=(const LocalScope&) = delete;

    private:
        AutoreleasePool* pool_;
        AutoreleasePool* previous_;
    };

    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;  // kept between drains so that large frames do not regrow it
};

}  // namespace engine
