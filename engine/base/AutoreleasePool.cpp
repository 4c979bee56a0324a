#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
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
