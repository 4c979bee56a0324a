#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace engine
