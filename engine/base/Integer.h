#pragma once

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

// Boxed integer, for dictionaries and notification objects.
class Integer : public Ref, public PooledObject {
public:
    static Integer* create(int value) { return static_cast<Integer*>((new Integer(value))->autorelease()); }
    // Made with new, the caller holds the creation reference: a container filled with thousands
    // retains each one and the caller releases it, with no autorelease pool entry per value.
    explicit Integer(int value) : value_(value) {}
    int getValue() const { return value_; }

private:
    int value_;
};

}  // namespace engine
