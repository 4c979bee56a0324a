/*
 * Delivers named notifications to registered callbacks. Observers live in one list under a mutex;
 * postNotification collects the matching ones, then calls each with the mutex free, so callbacks
 * may add, remove or post in turn. Observers are shared pointers with a removed flag, which lets a
 * delivery under way notice a removal. Delivery happens on the posting thread, before
 * postNotification returns.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

// key is the identity used for matching and removal; target is only for holding the object during
// a call. removed is read and written under the center's mutex.
struct NotificationCenter::Observer {
    const void* key = nullptr;
    Ref* target = nullptr;  // set when the target is an engine object
    NotificationCallback callback;
    std::string name;
    Ref* object = nullptr;  // filter; null = any object
    bool removed = false;
};

namespace {
NotificationCenter* instance = nullptr;
}  // namespace

// The thread that first calls getInstance counts as the main thread, so that call belongs there.
NotificationCenter::NotificationCenter() : mainThread_(std::this_thread::get_id()) {}

NotificationCenter* NotificationCenter::getInstance() {
    if (!instance)
        instance = new NotificationCenter();
    return instance;
}

void NotificationCenter::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void NotificationCenter::add(const void* key, Ref* ref, NotificationCallback callback,
                             const std::string& name, Ref* object) {
    std::lock_guard lock(mutex_);
    for (const auto& existing : observers_) {
        // The first registration wins, even if the second brings another callback or object
        // filter.
        if (existing->key == key && existing->name == name)
            return;  // one observer per target and name: a repeated registration is not a second call
    }
    auto observer = std::make_shared<Observer>();
    observer->key = key;
    observer->target = ref;
    observer->callback = std::move(callback);
    observer->name = name;
    observer->object = object;
    observers_.push_back(std::move(observer));
}

void NotificationCenter::addObserver(Ref* target, NotificationCallback callback, const std::string& name,
                                     Ref* object) {
    add(keyOf(target), target, std::move(callback), name, object);
}

void NotificationCenter::addObserver(const void* target, NotificationCallback callback,
                                     const std::string& name, Ref* object) {
    // With a null ref nothing is held during the call, so the target must stay alive until its
    // observer is removed.
    add(target, nullptr, std::move(callback), name, object);
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& observer) {
        if (observer->key != target || observer->name != name)
            return false;
        // Erasing alone would not stop a delivery that has already collected this observer; the
        // flag does.
        observer->removed = true;
        return true;
    });
}

int NotificationCenter::removeAllObservers(const void* target) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::erase_if(observers_, [&](const auto& observer) {
        if (observer->key != target)
            return false;
        observer->removed = true;
        return true;
    }));
}

namespace {
// A depth counter, so Silence objects can nest. It is per thread: posts made by other threads
// still go out.
thread_local int silenced = 0;
}  // namespace

NotificationCenter::Silence::Silence() {
    ++silenced;
}

NotificationCenter::Silence::~Silence() {
    --silenced;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (silenced > 0)
        return;
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            // An observer without a filter gets every post of the name; one registered for A is
            // skipped when the post carries B or null.
            if (observer->name == name && (!observer->object || observer->object == object)) {
                matching.push_back(observer);
            }
        }
    }
    // Reference counts belong to the main thread: other threads call without holding.
    const bool onMainThread = std::this_thread::get_id() == mainThread_;
    for (const auto& observer : matching) {
        // Declared outside the locked block, so the reference is given back after the callback
        // with the mutex free. That release may destroy the target, whose destructor can then
        // remove its observers without a deadlock.
        RefPtr<Ref> hold;
        NotificationCallback callback;
        {
            std::lock_guard lock(mutex_);
            // An earlier callback or another thread may have removed this observer since the list
            // was collected.
            if (observer->removed)
                continue;
            if (onMainThread)
                hold = observer->target;
            // The copy keeps the callback's captures alive even if the observer is removed while
            // it runs.
            callback = observer->callback;
        }
        callback(object);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(), [&](const auto& o) { return o->name == name; }));
}

}  // namespace engine
