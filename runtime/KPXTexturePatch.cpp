/*
 * Fits a replacement image to the texture rectangle of a clip's quad. forQuad derives place,
 * expected size and turn from the texture coordinates of corners 0 and 3, and block uses that size
 * and turn to rearrange an image's pixels. imageOf can supply such an image by drawing a node off
 * screen. Nothing here writes to the texture: the caller gets the bytes and their dimensions.
 */
#include "runtime/KPXTexturePatch.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

namespace {

// The image stretched (nearest pixel) to w x h.
engine::Image resized(const engine::Image& image, int w, int h) {
    engine::Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division rounds down, so going from 4 columns to 2 picks columns 0 and 2,
            // and the index stays inside the image.
            std::uint32_t p = image.pixelAt(x * image.getWidth() / w, y * image.getHeight() / h);
            out.setPixel(x, y, p >> 24, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    }
    return out;
}

}  // namespace

std::optional<KPXTexturePatch> KPXTexturePatch::forQuad(const _kpxV3F_C4B2_T2F_Quad& quad, int textureWidth,
                                                        int textureHeight) {
    float s0 = quad.v[0].u, t0 = quad.v[0].v, s3 = quad.v[3].u, t3 = quad.v[3].v;
    KPXTexturePatch patch;
    // A turned rectangle has its corners swapped, so the smaller coordinate is its origin.
    patch.x = static_cast<int>(std::min(s0, s3) * textureWidth);
    patch.y = static_cast<int>(std::min(t0, t3) * textureHeight);
    int dw = static_cast<int>((s3 - s0) * textureWidth), dh = static_cast<int>((t3 - t0) * textureHeight);
    // The signs of the extents tell how the rectangle was turned, and so the image size it expects.
    patch.width = dw, patch.height = dh;
    // A quarter turn swaps the sides: extents of -20 and 30 expect an image 30 wide and 20 high.
    if (dw < 0 && dh > 0) {
        patch.turn = Turn::QuarterA, patch.width = dh, patch.height = -dw;
    } else if (dh < 0 && dw > 0) {
        patch.turn = Turn::QuarterB, patch.width = -dh, patch.height = dw;
    } else if (dw < 0 && dh < 0) {
        patch.turn = Turn::Half, patch.width = -dw, patch.height = -dh;
    }
    if (patch.width <= 0 || patch.height <= 0)
        return std::nullopt;
    return patch;
}

engine::Image KPXTexturePatch::imageOf(engine::Node* node, int w, int h) {
    engine::RenderTexture* target = engine::RenderTexture::create(w, h);
    if (!target)
        return {};
    target->beginWithClear(0, 0, 0, 0);
    node->visit(&engine::Renderer::getInstance(), engine::AffineTransform::identity());
    target->end();
    return target->newImage();
}

std::vector<std::uint8_t> KPXTexturePatch::block(const engine::Image& image, int& blockWidth,
                                                 int& blockHeight) const {
    engine::Image source = image;
    // One pixel of difference is let through, as the truncation to int in forQuad can lose one.
    if (std::abs(source.getWidth() - width) > 1 || std::abs(source.getHeight() - height) > 1)
        source = resized(source, width, height);
    // Only the common area is used: a 31 pixel wide image for a width of 30 loses its last column.
    const int c = std::min(source.getWidth(), width), r = std::min(source.getHeight(), height);
    const bool quarter = turn == Turn::QuarterA || turn == Turn::QuarterB;
    blockWidth = quarter ? r : c;
    blockHeight = quarter ? c : r;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(blockWidth) * blockHeight * 4);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) {
            int row = i, col = j;
            // With c = 3 and r = 2, the top left pixel goes to row 0, column 1 for QuarterA
            // (clockwise), to row 2, column 0 for QuarterB, and to row 1, column 2 for Half.
            if (turn == Turn::QuarterA)
                row = j, col = r - 1 - i;
            if (turn == Turn::QuarterB)
                row = c - 1 - j, col = i;
            if (turn == Turn::Half)
                row = r - 1 - i, col = c - 1 - j;
            const std::uint8_t* from =
                &source.getData()[(static_cast<std::size_t>(i) * source.getWidth() + j) * 4];
            std::copy(from, from + 4, &out[(static_cast<std::size_t>(row) * blockWidth + col) * 4]);
        }
    }
    return out;
}
