#include "engine/base/String.h"

#include <climits>
#include <cstdlib>

namespace engine {

int String::intValue() const {
    long long value = std::strtoll(text_.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

}  // namespace engine
