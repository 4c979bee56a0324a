/*
 * Creates touches already autoreleased, so whoever keeps one must retain it.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id, Point location) {
    return static_cast<Touch*>((new Touch(id, location))->autorelease());
}

}  // namespace engine
