#pragma once

#include <cstdint>

namespace engine {

// A colour with alpha, 0-255 per channel (vertex colours). The RGB colour of nodes is Color3B
// (engine/scene/Node.h).
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// A colour with alpha, 0-1 per channel (clear colours).
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
