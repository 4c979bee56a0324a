#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by the given degrees (the node convention).
    static AffineTransform rotationDegrees(float degrees);

    constexpr bool operator==(const AffineTransform&) const = default;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (no translation): for vectors and sizes.
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Smallest axis-aligned rectangle holding the mapped rectangle.
    Rect applyToRect(const Rect& r) const;
    // This transform followed by `then` (maps through this one first).
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse map; a degenerate transform (zero scale) inverts to itself unchanged.
    AffineTransform invert() const;
};

}  // namespace engine
