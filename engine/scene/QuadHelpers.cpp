/*
 * Builds textured quads and moves them into world space. textured() sets corner positions in node
 * units and texture coordinates as fractions of the sheet, and transformed() then changes the
 * positions alone. drawTinted() runs a whole list of ready quads through transformed(), gives them
 * one colour and hands them to the renderer in a single call.
 */
#include "engine/scene/QuadHelpers.h"

#include <utility>

#include "engine/render/Renderer.h"

namespace engine::quads {

V2F_C4B_T2F_Quad textured(const Rect& area, Size textureSize, const Rect& textureRect, bool rotated,
                          bool flipX, bool flipY, Color4B color) {
    V2F_C4B_T2F_Quad q;
    q.bl = {area.getMinX(), area.getMinY(), color, 0, 0};
    q.br = {area.getMaxX(), area.getMinY(), color, 0, 0};
    q.tl = {area.getMinX(), area.getMaxY(), color, 0, 0};
    q.tr = {area.getMaxX(), area.getMaxY(), color, 0, 0};
    // An empty texture size is replaced by 1, so the divisions below stay defined.
    const float tw = textureSize.width > 0 ? textureSize.width : 1;
    const float th = textureSize.height > 0 ? textureSize.height : 1;
    // The picture's extent on the sheet: a rotated picture occupies height x width there.
    const float sw = rotated ? textureRect.size.height : textureRect.size.width;
    const float sh = rotated ? textureRect.size.width : textureRect.size.height;
    float left = textureRect.origin.x / tw, right = (textureRect.origin.x + sw) / tw;
    float top = textureRect.origin.y / th, bottom = (textureRect.origin.y + sh) / th;
    if (!rotated) {
        if (flipX)
            std::swap(left, right);
        if (flipY)
            std::swap(top, bottom);
        // The quad's y runs up while v runs down the sheet, so the lower corners take the bottom
        // edge. The flips have already swapped the edges, so this mapping is the same for flipped
        // pictures.
        q.bl.u = left, q.bl.v = bottom;
        q.br.u = right, q.br.v = bottom;
        q.tl.u = left, q.tl.v = top;
        q.tr.u = right, q.tr.v = top;
    } else {
        // Turned a quarter clockwise: the picture's top-left is the sheet's top-right.
        if (flipX)
            std::swap(top, bottom);
        if (flipY)
            std::swap(left, right);
        // A 40 x 20 picture stored turned at (100, 50) on a 200 x 100 sheet covers 20 x 40 there:
        // u 0.5..0.6, v 0.5..0.9. Its bottom-left corner is then at (0.5, 0.5) and its
        // bottom-right at (0.5, 0.9). The picture's x axis runs down the sheet, which is why flipX
        // swaps top and bottom in this branch.
        q.bl.u = left, q.bl.v = top;
        q.br.u = left, q.br.v = bottom;
        q.tl.u = right, q.tl.v = top;
        q.tr.u = right, q.tr.v = bottom;
    }
    return q;
}

V2F_C4B_T2F_Quad transformed(const V2F_C4B_T2F_Quad& quad, const AffineTransform& toWorld) {
    V2F_C4B_T2F_Quad out = quad;
    for (V2F_C4B_T2F* v : {&out.bl, &out.br, &out.tl, &out.tr}) {
        const Point p = toWorld.apply(Point(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
    return out;
}

void drawTinted(Renderer* renderer, Texture2D* texture, const std::vector<V2F_C4B_T2F_Quad>& quads,
                Color4B color, const AffineTransform& toWorld) {
    if (!renderer || quads.empty())
        return;
    std::vector<V2F_C4B_T2F_Quad> world;
    world.reserve(quads.size());
    // Works on copies, so the caller's node-space quads stay unchanged and can be drawn again with
    // another transform or colour.
    for (const V2F_C4B_T2F_Quad& quad : quads) {
        V2F_C4B_T2F_Quad q = transformed(quad, toWorld);
        q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
        world.push_back(q);
    }
    renderer->drawQuads(texture, nullptr, blend::kAlphaNonPremultiplied, world.data(), world.size());
}

}  // namespace engine::quads
