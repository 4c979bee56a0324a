#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/KPXMovieTypes.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// Where a replacement image goes in a stage's texture: the rectangle of a clip's single quad, how
// the rectangle was turned when the atlas was packed, and the image's pixels turned to match.
class KPXTexturePatch {
public:
    enum class Turn { None, QuarterA, QuarterB, Half };

    // The patch of the quad in a texture of that many pixels; null when the rectangle has no area.
    static std::optional<KPXTexturePatch> forQuad(const _kpxV3F_C4B2_T2F_Quad& quad, int textureWidth,
                                                  int textureHeight);
    // The node drawn with its own placement only into a transparent w x h picture (empty without GL).
    static engine::Image imageOf(engine::Node* node, int w, int h);

    // The image's RGBA pixels as the block to write at (x, y), blockWidth by blockHeight: stretched
    // first when its size is more than a pixel off the expected one, then turned as the rectangle is.
    std::vector<std::uint8_t> block(const engine::Image& image, int& blockWidth, int& blockHeight) const;

    int x = 0, y = 0;
    int width = 0, height = 0;  // the size the image is expected to have
    Turn turn = Turn::None;
};
