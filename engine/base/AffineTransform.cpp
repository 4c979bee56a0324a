/*
 * Builds, combines and inverts 2D maps in the row-vector layout, where a point is multiplied from
 * the left and x' takes a and c. Each method returns a new value and leaves its operands
 * unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    // At 90 degrees (1, 0) goes to about (0, -1), which is clockwise with y pointing up.
    return {cosine, -sine, sine, cosine, 0, 0};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are mapped, since a rotation or negative scale can make any of them the
    // extreme one.
    const Point corners[] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // Order matters: translation (3, 0) followed by scaling by 2 gives tx 6, the reverse gives 3.
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0)
        return *this;
    const float inv = 1 / det;
    // For scale 2 and tx 6, det is 4, so the inverse has scale 0.5 and tx -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
