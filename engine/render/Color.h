#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
inline constexpr Color3B kRed{255, 0, 0};
}  // namespace colors

}  // namespace engine
