#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

// Truncates toward zero, clamped to the int range; NaN gives 0. Outside data never reaches an
// out-of-range conversion.
inline int clampToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The decimal integer at the start of a text (leading blanks skipped, up to the first character that
// cannot continue it), clamped to the int range; 0 when there is none.
inline int leadingInt(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace engine
