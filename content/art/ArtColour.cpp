/*
 * Reads colour texts and derives colours. An "auto" text takes its seed through stableHash to a
 * hue and then to RGB, any other is read as hex digits; shade works on a finished colour. Nothing
 * is stored between calls, so equal input gives equal output.
 */
#include "content/art/ArtColour.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hue in [0, 1) at a fixed saturation and value: bright, readable under a white label.
Colour fromHue(float hue) {
    constexpr float kSaturation = 0.55f;
    constexpr float kValue = 0.8f;
    // The hue circle falls into six sectors, f being the position within one. Hue 0.5 gives h = 3,
    // sector 3, f = 0: red p = 0.36, green q = 0.8, blue 0.8, so the bytes 92, 204, 204.
    const float h = hue * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = kValue * (1 - kSaturation);
    const float q = kValue * (1 - kSaturation * f);
    const float t = kValue * (1 - kSaturation * (1 - f));
    float r = 0, g = 0, b = 0;
    switch (sector) {
        case 0:
            r = kValue, g = t, b = p;
            break;
        case 1:
            r = q, g = kValue, b = p;
            break;
        case 2:
            r = p, g = kValue, b = t;
            break;
        case 3:
            r = p, g = q, b = kValue;
            break;
        case 4:
            r = t, g = p, b = kValue;
            break;
        default:
            r = kValue, g = p, b = q;
            break;
    }
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(r), byte(g), byte(b), 255};
}

}  // namespace

std::uint32_t stableHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned, since a signed char would sign-extend bytes from 0x80 up and change the
    // hash between platforms.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

bool parseColour(const std::string& text, const std::string& seed, Colour& out) {
    if (text == "auto") {
        // The remainder leaves 360 hues, so different seeds can share a colour.
        out = fromHue(static_cast<float>(stableHash(seed) % 360) / 360.0f);
        return true;
    }
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // "#ff8000" fills 255, 128, 0 and leaves the alpha at its preset 255; a bad digit returns with
    // out untouched.
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

Colour shade(Colour colour, float factor) {
    auto scale = [factor](std::uint8_t v) {
        // 100 becomes 50 at factor 0.5 and 177.5, rounded to 178, at 1.5; factor 2 reaches white.
        const float scaled = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
        return static_cast<std::uint8_t>(std::lround(std::clamp(scaled, 0.0f, 255.0f)));
    };
    return {scale(colour.r), scale(colour.g), scale(colour.b), colour.a};
}

}  // namespace art
