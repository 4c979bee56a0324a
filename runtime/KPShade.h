#pragma once

#include <functional>

#include "engine/base/Geometry.h"

// Motion paths: functions from seconds to a point. Every shape negates the y of its result, so that a
// positive y in its arguments moves up on screen under the particle node's flipped y.
class KPShade {
public:
    using Path = std::function<engine::Point(float t)>;

    // A line bent by arc (both coordinates by the same parabola); s = t / duration within 0 to 1, and
    // 1 for a duration of 0 or less (the piece is over at once).
    static Path Line(engine::Point from, engine::Point to, float duration, float arc = 0);
    static Path Line(engine::Point to, float duration, float arc = 0);
    // The quadratic curve from start to end about control.
    static Path Bezier(engine::Point start, engine::Point end, engine::Point control, float duration);
    static Path Bezier(engine::Point end, engine::Point control, float duration);
    // first up to split, then second continuing from first's end.
    static Path combi(Path first, Path second, float split);
    // Along the border of a rectangle with one corner at the origin, at speed units per second.
    static Path Rectangle(engine::Size size, float speed);
    // Always the origin.
    static Path Ellipse(engine::Size size, float speed);

    // The fraction of a piece of that duration reached at t.
    static float progress(float t, float duration);
};
