#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Ref;

using NotificationCallback = std::function<void(Ref* object)>;

// Named notifications to observers. An observer is keyed by its target and may filter on the posted
// object (null = any object). An engine-object target is keyed by its Ref part, so it may be added
// and removed through any of its types, and it is held while it is called on the main thread (the
// thread that made the centre). Observers added during a post are not called by it; one removed
// during a post is not called later in that post. Posting is allowed from any thread: the observers
// run in the posting thread.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    // Drops every observer and the instance (tests, restart of the engine).
    static void destroyInstance();

    // A target observes a name once: adding it again for the same name changes nothing.
    void addObserver(Ref* target, NotificationCallback callback, const std::string& name, Ref* object);
    void addObserver(const void* target, NotificationCallback callback, const std::string& name, Ref* object);
    // Removes the target's observers of the name.
    void removeObserver(Ref* target, const std::string& name) { removeObserver(keyOf(target), name); }
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of the target; returns how many there were.
    int removeAllObservers(Ref* target) { return removeAllObservers(keyOf(target)); }
    int removeAllObservers(const void* target);

    // While one lives, posts from its thread reach no observer (rules run on a player that is not on
    // the screen). Nests.
    class Silence {
    public:
        Silence();
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;
    };

    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* object);

    std::size_t observerCount(const std::string& name) const;
    // Whether the calling thread made the centre (the engine's main thread).
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    struct Observer;
    NotificationCenter();
    static const void* keyOf(const Ref* target) { return target; }
    void add(const void* key, Ref* ref, NotificationCallback callback, const std::string& name, Ref* object);

    mutable std::mutex mutex_;
    std::thread::id mainThread_;
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
