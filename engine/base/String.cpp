/*
 * Parses the boxed text afresh on each call, reading only the number it starts with.
 */
#include "engine/base/String.h"

#include <cstdlib>

#include "engine/base/IntegerConversions.h"

namespace engine {

int String::intValue() const {
    return leadingInt(text_.c_str());
}

double String::doubleValue() const {
    return std::strtod(text_.c_str(), nullptr);
}

}  // namespace engine
