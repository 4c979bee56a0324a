/*
 * Stores raw pointers and balances them by hand: a retain when an object enters, a release when it
 * leaves or the array dies. Null objects are not stored and bad indexes are ignored, so a null
 * from objectAtIndex() means out of range.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

Array* Array::create() {
    return createWithCapacity(0);
}

Array* Array::createWithCapacity(std::size_t capacity) {
    auto* array = new Array();
    array->objects_.reserve(capacity);
    // The caller gets no reference of its own and must retain the array to keep it past the pool's
    // next drain.
    array->autorelease();
    return array;
}

Array::~Array() {
    removeAllObjects();
}

Ref* Array::objectAtIndex(std::size_t index) const {
    return index < objects_.size() ? objects_[index] : nullptr;
}

std::size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    return it == objects_.end() ? npos : static_cast<std::size_t>(it - objects_.begin());
}

void Array::addObject(Ref* object) {
    if (!object)
        return;
    object->retain();
    objects_.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object)
        return;
    object->retain();
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(std::min(index, objects_.size())), object);
}

void Array::replaceObjectAtIndex(std::size_t index, Ref* object) {
    if (!object || index >= objects_.size())
        return;
    // Retained before the old one is released, so replacing an element with itself cannot destroy
    // it.
    object->retain();
    Ref* old = objects_[index];
    objects_[index] = object;
    old->release();
}

void Array::removeObject(const Ref* object) {
    // An absent object gives npos, which the index check there rejects.
    removeObjectAtIndex(indexOfObject(object));
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= objects_.size())
        return;
    Ref* old = objects_[index];
    // Erased before the release, which may run a destructor that looks at this array.
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    old->release();
}

void Array::removeLastObject() {
    if (!objects_.empty())
        removeObjectAtIndex(objects_.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The array is already empty while the releases run, so a destructor that changes it cannot
    // disturb the loop.
    old.swap(objects_);
    for (Ref* object : old)
        object->release();
}

}  // namespace engine
