/*
 * Value types for 2D layout. Point carries the vector arithmetic, Size holds an extent, and Rect
 * joins the two, deriving its edges and centre from origin and size on each call, so nothing
 * cached can go stale. The tests and the union work on those derived edges. Nothing normalises a
 * negative size: getMaxX() is then below getMinX(), and containsPoint() fails for every point.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or vector in design units.
struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: with IEEE floats the result is infinite or NaN, so callers must rule out
    // s == 0 where that matters.
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    constexpr Point operator-() const { return {-x, -y}; }
    Point& operator+=(Point o) {
        x += o.x, y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    // Exact comparison of both floats; use fuzzyEquals() for computed positions.
    constexpr bool operator==(const Point&) const = default;
    float length() const { return std::hypot(x, y); }
    float distance(Point o) const { return (*this - o).length(); }
    // The tolerance applies to each axis on its own, so the accepted area is a square: with
    // tolerance 1, (0, 0) and (1, 1) match although they are about 1.41 apart.
    bool fuzzyEquals(Point o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle: origin is the lower-left corner (y grows upwards).
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(Point p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Only a shared area of positive size counts: rectangles that merely touch do not overlap.
    constexpr bool overlapsStrictly(const Rect& r) const {
        return getMinX() < r.getMaxX() && r.getMinX() < getMaxX() && getMinY() < r.getMaxY() &&
               r.getMinY() < getMaxY();
    }
    // Smallest rectangle holding both.
    Rect unionWith(const Rect& r) const;
};

// An empty rectangle still counts as a point: a default Rect united with (10, 10, 5, 5) gives (0,
// 0, 15, 15), so start a running union from the first real rectangle.
inline Rect Rect::unionWith(const Rect& r) const {
    float minX = std::fmin(getMinX(), r.getMinX()), minY = std::fmin(getMinY(), r.getMinY());
    float maxX = std::fmax(getMaxX(), r.getMaxX()), maxY = std::fmax(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
