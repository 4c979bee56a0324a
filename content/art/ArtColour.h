#pragma once

#include <cstdint>
#include <string>

namespace art {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

// "#rrggbb" or "#rrggbbaa". "auto" picks a colour of its own for the seed (an id, a name): the same seed
// always gives the same colour, so a row keeps its colour from build to build. False for other text.
bool parseColour(const std::string& text, const std::string& seed, Colour& out);

// The colour scaled towards black (factor below 1) or white (above 1); alpha kept.
Colour shade(Colour colour, float factor);

// A stable 32-bit hash of a text (FNV-1a), for the choices drawn from names and ids.
std::uint32_t stableHash(const std::string& text);

}  // namespace art
