#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {
thread_local AutoreleasePool* localPool = nullptr;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool mainPool;
    return localPool ? *localPool : mainPool;
}

AutoreleasePool::LocalScope::LocalScope() : pool_(new AutoreleasePool()), previous_(localPool) {
    localPool = pool_;
}

AutoreleasePool::LocalScope::~LocalScope() {
    // Releasing may auto-release more (an object's last owner dropping its parts): drain until dry.
    while (pool_->size() > 0)
        pool_->drain();
    localPool = previous_;
    delete pool_;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    if (!draining_.empty())
        return;  // a release inside the drain asked for another one: the outer drain finishes the work
    draining_.swap(objects_);
    for (Ref* object : draining_)
        object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
