#pragma once

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Renderer;
class Texture2D;

// Builds quads in node space and moves them to world space; shared by every node that draws quads.
namespace quads {

// A quad covering `area` (node units) that shows `textureRect` (texture pixels, origin top-left) of
// a texture of `textureSize`; rotated = the picture is stored a quarter turn clockwise on the sheet.
V2F_C4B_T2F_Quad textured(const Rect& area, Size textureSize, const Rect& textureRect, bool rotated,
                          bool flipX, bool flipY, Color4B color);
// Maps the four corners through the transform.
V2F_C4B_T2F_Quad transformed(const V2F_C4B_T2F_Quad& quad, const AffineTransform& toWorld);
// Draws node-space quads in one colour (glyphs of the bitmap labels).
void drawTinted(Renderer* renderer, Texture2D* texture, const std::vector<V2F_C4B_T2F_Quad>& quads,
                Color4B color, const AffineTransform& toWorld);

}  // namespace quads
}  // namespace engine
