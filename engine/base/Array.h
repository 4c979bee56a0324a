#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

// An ordered list of engine objects; it holds one reference to each element.
class Array : public Ref, public PooledObject {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    ~Array() override;

    std::size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    Ref* objectAtIndex(std::size_t index) const;  // null when out of range
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back(); }
    // Index of the first occurrence, or npos.
    std::size_t indexOfObject(const Ref* object) const;
    bool containsObject(const Ref* object) const { return indexOfObject(object) != npos; }

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);  // index clamped to count()
    void replaceObjectAtIndex(std::size_t index, Ref* object);
    void removeObject(const Ref* object);  // first occurrence
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();

    // Iteration over the elements as stored; copy with snapshot() to survive changes while iterating.
    std::vector<Ref*>::const_iterator begin() const { return objects_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return objects_.end(); }
    const std::vector<Ref*>& snapshot() const { return objects_; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    Array() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
