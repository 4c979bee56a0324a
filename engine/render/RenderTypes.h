#pragma once

#include <cstdint>

#include "engine/render/Color.h"

namespace engine {

// One vertex of the standard layout: position (design units), colour, texture coordinates.
struct V2F_C4B_T2F {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// A textured quad: bottom-left, bottom-right, top-left, top-right; drawn as (0, 1, 2) and (3, 2, 1).
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// GL blend factors (GL_ONE = 1, GL_SRC_ALPHA = 0x0302, GL_ONE_MINUS_SRC_ALPHA = 0x0303).
struct BlendFunc {
    unsigned src = 0x0302;
    unsigned dst = 0x0303;
    constexpr bool operator==(const BlendFunc&) const = default;
};

namespace blend {
// Straight (not premultiplied) alpha: the engine's textures.
inline constexpr BlendFunc kAlphaNonPremultiplied{0x0302, 0x0303};
inline constexpr BlendFunc kAlphaPremultiplied{1, 0x0303};
inline constexpr BlendFunc kDisable{1, 0};
}  // namespace blend

}  // namespace engine
