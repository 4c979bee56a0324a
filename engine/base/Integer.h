#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed integer, for dictionaries and notification objects.
class Integer : public Ref {
public:
    static Integer* create(int value) { return static_cast<Integer*>((new Integer(value))->autorelease()); }
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

}  // namespace engine
